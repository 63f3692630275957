# The composer of kr.dl is one small unit: it joins the group of the Base
# family's binders instead of parsing nanobind's headers for itself.
vurevoz_unity_group(kr_dl_base_python module.cpp)
