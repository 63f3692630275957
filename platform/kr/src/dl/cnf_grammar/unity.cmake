# Generation instantiates the enumeration over every kind of the grammar's
# family: alone it takes most of a unit's budget.
vurevoz_unity_alone(generate.cpp)
# The repository and the translation are small units: compiled with the
# contexts' group.
vurevoz_unity_group(talvo_kr repository.cpp translate.cpp)
