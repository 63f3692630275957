# The normal-form grammar's binders instantiate the class recipes for every
# kind: the Boolean, generation, grammar and role binders form a second group
# beside the folder's, which keeps both inside the budget.
vurevoz_unity_group(kr_dl_cnf_grammar_python_2 bind_booleans.cpp bind_generation.cpp bind_grammar.cpp bind_roles.cpp)
