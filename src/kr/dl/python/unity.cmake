# The composer of kr.dl is one small unit: it joins the semantics binders'
# group instead of parsing nanobind's headers for itself.
vurevoz_unity_group(kr_dl_semantics_python module.cpp)
