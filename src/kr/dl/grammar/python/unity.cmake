# The grammar's binders instantiate the class recipes for every kind: the
# handle, role and numerical binders form a second group beside the folder's,
# which keeps both inside the budget.
vurevoz_unity_group(kr_dl_grammar_python_2 bind_handles.cpp bind_numericals.cpp bind_roles.cpp)
