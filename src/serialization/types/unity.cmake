# Each registration unit instantiates the writers for its slice of the native
# types. Four groups by topic keep the folder's twenty units inside the
# budget: the description-logic tables and enumerations (the folder's group),
# the policies with the execution records and proof labels, the heavy
# planning writers (expressions, structures, symbols), and the formalism,
# graphs, predicates, states and values.
vurevoz_unity_group(serialization_types_policies execution.cpp policy_base.cpp policy_ext.cpp policy_modules.cpp policy_uns.cpp proof_labels.cpp)
vurevoz_unity_group(serialization_types_planning planning_expressions.cpp planning_structures.cpp planning_symbols.cpp)
vurevoz_unity_group(serialization_types_formalism formalism.cpp graphs.cpp planning_states.cpp planning_values.cpp predicates.cpp)
