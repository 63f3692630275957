# The domain and problem readers are large units, which would take the group
# past the budget.
vurevoz_unity_alone(domain_reader.cpp problem_reader.cpp)
# The small units of the readers share the planning folder's group.
vurevoz_unity_group(planning read_file.cpp schema_reader.cpp sexpr.cpp)
