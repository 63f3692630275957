# The denotation binders are one small unit: it joins the second group of the
# Base family's binders instead of parsing nanobind's headers for itself.
vurevoz_unity_group(kr_dl_base_python_2 bind_semantics.cpp)
