# The family's binders instantiate the class recipes for every kind: the
# category, Boolean and numerical binders compile with the evaluation context
# and repository binders, which share their headers, and the denotation
# binders (src/kr/dl/semantics/python) in a second group beside the folder's,
# which keeps both inside the budget.
vurevoz_unity_group(kr_dl_base_python_2 bind_booleans.cpp bind_categories.cpp bind_evaluation.cpp bind_numericals.cpp bind_repository.cpp)
