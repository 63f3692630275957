# The classifier and feature binders are small units: they join the group of
# the kr root's binders instead of parsing nanobind's headers for themselves.
vurevoz_unity_group(kr_python bind_classifier_parsing.cpp bind_classifiers.cpp bind_features.cpp module.cpp)
