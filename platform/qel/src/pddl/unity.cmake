# The domain and problem readers are large units, which would take the group
# past the budget.
vurevoz_unity_alone(domain_reader.cpp problem_reader.cpp)
# The small units of the readers share the planning folder's group.
vurevoz_unity_group(planning read_file.cpp schema_reader.cpp sexpr.cpp)
# The release of a deep tree: the units that destroy trees would otherwise
# inline it (see sexpr.hpp).
vurevoz_unity_alone(sexpr_release.cpp)
