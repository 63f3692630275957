# The domain and problem readers are large units, which would take the group
# past the budget.
vurevoz_unity_alone(domain_reader.cpp problem_reader.cpp)
