# The folder binds every record, search and expander of the modules, most of
# them for both state kinds. Beside the folder's group of rule, feature and
# repository binders, four groups by topic keep it inside the budget: the
# action rules with their conditions and effects, the execution records and
# their evaluation, the searches and expanders, and the modules with their
# parsing, policy graph and termination test.
vurevoz_unity_group(kr_ps_ext_python_actions bind_action_rules.cpp bind_conditions.cpp bind_effects.cpp)
vurevoz_unity_group(kr_ps_ext_python_execution bind_execution.cpp bind_execution_evaluation_ground.cpp bind_execution_evaluation_lifted.cpp
                    bind_execution_records_ground.cpp bind_execution_records_lifted.cpp bind_proof_labels.cpp)
vurevoz_unity_group(kr_ps_ext_python_search bind_execution_search_ground.cpp bind_execution_search_lifted.cpp bind_module_program_search.cpp
                    bind_successor_expander_ground.cpp bind_successor_expander_lifted.cpp)
vurevoz_unity_group(kr_ps_ext_python_modules bind_module_parsing.cpp bind_modules.cpp bind_policy_graph.cpp bind_termination.cpp module.cpp)
