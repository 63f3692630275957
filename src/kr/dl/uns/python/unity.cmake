# The family's binders instantiate the class recipes for every kind: the
# category, numerical, role and evaluation binders form a second group beside
# the folder's, which keeps both inside the budget.
vurevoz_unity_group(kr_dl_uns_python_2 bind_categories.cpp bind_evaluation.cpp bind_numericals.cpp bind_roles.cpp)
