# The family's binders instantiate the class recipes for every kind: the
# Boolean, category and role binders form a second group beside the
# folder's, with the evaluation context and repository binders, which share
# their headers; that keeps both inside the budget.
vurevoz_unity_group(kr_dl_ext_python_2 bind_booleans.cpp bind_categories.cpp bind_evaluation.cpp bind_repository.cpp bind_roles.cpp)
