# Generation instantiates the enumeration over every kind of the grammar's
# family: alone it takes most of a unit's budget.
vurevoz_unity_alone(generate.cpp)
