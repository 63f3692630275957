# The composer of kr.ps is one small unit: it joins the group of the kr
# root's binders instead of parsing nanobind's headers for itself.
vurevoz_unity_group(kr_python module.cpp)
