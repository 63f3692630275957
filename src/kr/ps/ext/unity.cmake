# The record checks walk the constructors of every Ext kind: with the
# folder's other units they would take more than a unit's budget.
vurevoz_unity_alone(record_checks.cpp)
