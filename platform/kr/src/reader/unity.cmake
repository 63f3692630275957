# The interners instantiate the repositories' get_or_create for every kind of
# their family: each alone takes most of a unit's budget.
vurevoz_unity_alone(interner_base.cpp interner_ext.cpp interner_grammar.cpp interner_uns.cpp)
