# The ground and the lifted state-graph families each take most of half a
# unit's budget: the lifted ones compile with the task search contexts, which
# are lifted as well, and two groups keep the rest inside the budget.
vurevoz_unity_group(datasets_python_lifted bind_lifted_state_graph_families.cpp bind_task_search_contexts.cpp)
vurevoz_unity_parts(2)
