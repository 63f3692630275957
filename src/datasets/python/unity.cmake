# The state-graph families each take most of half a unit's budget: the ground
# ones compile with the state-graph generation and labels they bind, the
# lifted ones with the task search contexts, which are lifted as well; the
# equivalence-graph binders and the rest form the folder's group.
vurevoz_unity_group(datasets_python_ground bind_ground_state_graph_families.cpp bind_state_graph_generation.cpp bind_state_graph_labels.cpp)
vurevoz_unity_group(datasets_python_lifted bind_lifted_state_graph_families.cpp bind_task_search_contexts.cpp)
