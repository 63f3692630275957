# The layered repository is a large unit, which would take the group past the
# budget.
vurevoz_unity_alone(repository.cpp)
