# The constructor tables and their inserts each instantiate the repository's
# tables for every kind of the family: they compile in two groups, the tables
# with the concept and role tables, the inserts with the text form, which
# keeps both inside the budget.
vurevoz_unity_group(kr_dl_cnf_grammar_2 constructor_inserts.cpp text_form.cpp)
