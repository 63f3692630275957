# The layered repository is a large unit, which would take the group past the
# budget.
vurevoz_unity_alone(repository.cpp)
# The small units of the formalism share the planning folder's group.
vurevoz_unity_group(planning operator_kinds.cpp planning_domain.cpp)
