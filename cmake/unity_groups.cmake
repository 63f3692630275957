# Unity groups: small units of one target compiled together as one
# translation unit, so that the headers, the precompiled header's load and
# the templates they share (nanobind's class machinery, the class recipes,
# gtest) are compiled once per group instead of once per unit.
#
# A group is a string: its name, then its files relative to the target's
# source folder. Only the files listed join a group; every other file of the
# target (a new one in particular) is compiled alone, as before. To add a file
# to a group, append it to the group's string and build. The files of a group
# share one translation unit: a name at namespace scope that two of them
# define differently (helpers in anonymous namespaces, aliases) stops the
# build, and an alias or using-directive at namespace scope reaches the files
# after it, where it may change what a name means without an error. Such a
# file stays out of the groups. Keep a group's files at about 40 s of compile
# time when compiled alone: the group then stays well inside the 30 s budget
# of a unit.
function(vurevoz_unity_groups target source_dir)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP UNITY_BUILD_RELOCATABLE ON)
  foreach(group ${ARGN})
    string(REPLACE " " ";" files "${group}")
    list(POP_FRONT files name)
    foreach(file ${files})
      if(NOT EXISTS ${source_dir}/${file})
        message(FATAL_ERROR "Unity group ${name} of ${target} lists ${file}, which does not exist.")
      endif()
      set_source_files_properties(${source_dir}/${file} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${name})
    endforeach()
  endforeach()
endfunction()

# The binding units of _vurevoz (src/), by area. A group's files follow one
# another in the target's source order (alphabetical by path): an alias at
# namespace scope (the sketch and module binders' `Repository`) reaches only
# the files after it, which must not name it; using-directives sit in the
# functions that need them. Left out: the engine units over Python-object
# graphs, compiled for speed without the precompiled header.
set(VUREVOZ_BINDING_UNITY_GROUPS
    "datasets_equivalence datasets/python/bind_annotated_equivalence_graph_family.cpp datasets/python/bind_color_repository.cpp datasets/python/bind_enumerations.cpp datasets/python/bind_equivalence_graph_family.cpp datasets/python/bind_equivalence_graph_generation.cpp datasets/python/bind_equivalence_labels.cpp datasets/python/module.cpp"
    "datasets_ground_state_graphs datasets/python/bind_ground_state_graph_families.cpp datasets/python/bind_state_graph_generation.cpp datasets/python/bind_state_graph_labels.cpp"
    "datasets_lifted_state_graphs datasets/python/bind_lifted_state_graph_families.cpp datasets/python/bind_task_search_contexts.cpp"
    "graphs graphs/python/bind_backward_static_graph_view.cpp graphs/python/bind_backward_static_graph_view_algorithms.cpp graphs/python/bind_bidirectional_static_graph.cpp graphs/python/bind_certificate_classes.cpp graphs/python/bind_dynamic_graph.cpp graphs/python/bind_dynamic_graph_algorithms.cpp graphs/python/bind_graph_algorithms.cpp graphs/python/bind_graph_predicates.cpp graphs/python/bind_static_graph.cpp graphs/python/bind_static_graph_algorithms.cpp graphs/python/bind_static_graph_builder.cpp graphs/python/bind_traversal_visitors.cpp graphs/python/module.cpp graphs/python/py_object_property.cpp"
    "dl_base kr/dl/base/python/bind_booleans.cpp kr/dl/base/python/bind_categories.cpp kr/dl/base/python/bind_concepts.cpp kr/dl/base/python/bind_numericals.cpp kr/dl/base/python/bind_roles.cpp kr/dl/base/python/module.cpp"
    "dl_ext kr/dl/ext/python/bind_booleans.cpp kr/dl/ext/python/bind_categories.cpp kr/dl/ext/python/bind_concepts.cpp kr/dl/ext/python/bind_declarations.cpp kr/dl/ext/python/bind_numericals.cpp kr/dl/ext/python/bind_roles.cpp kr/dl/ext/python/module.cpp"
    "dl_grammar kr/dl/grammar/python/bind_booleans.cpp kr/dl/grammar/python/bind_concepts.cpp kr/dl/grammar/python/bind_grammar.cpp kr/dl/grammar/python/bind_handles.cpp kr/dl/grammar/python/bind_numericals.cpp kr/dl/grammar/python/bind_repository.cpp kr/dl/grammar/python/bind_roles.cpp kr/dl/grammar/python/module.cpp"
    "dl_cnf_grammar kr/dl/cnf_grammar/python/bind_booleans.cpp kr/dl/cnf_grammar/python/bind_concepts.cpp kr/dl/cnf_grammar/python/bind_generation.cpp kr/dl/cnf_grammar/python/bind_grammar.cpp kr/dl/cnf_grammar/python/bind_handles.cpp kr/dl/cnf_grammar/python/bind_numericals.cpp kr/dl/cnf_grammar/python/bind_repository.cpp kr/dl/cnf_grammar/python/bind_roles.cpp kr/dl/cnf_grammar/python/module.cpp"
    "dl_uns kr/dl/uns/python/bind_booleans.cpp kr/dl/uns/python/bind_categories.cpp kr/dl/uns/python/bind_concepts.cpp kr/dl/uns/python/bind_evaluation.cpp kr/dl/uns/python/bind_numericals.cpp kr/dl/uns/python/bind_repository.cpp kr/dl/uns/python/bind_roles.cpp kr/dl/uns/python/module.cpp"
    "dl_semantics kr/dl/python/module.cpp kr/dl/semantics/python/bind_semantics.cpp"
    "kr_roots module/module.cpp kr/python/bind_contexts.cpp kr/python/bind_semantic_errors.cpp kr/python/bind_stop_check.cpp kr/python/module.cpp kr/ps/python/module.cpp kr/uns/python/bind_classifier_parsing.cpp kr/uns/python/bind_classifiers.cpp kr/uns/python/bind_features.cpp kr/uns/python/module.cpp"
    "ps_base kr/ps/base/python/bind_conditions.cpp kr/ps/base/python/bind_effects.cpp kr/ps/base/python/bind_features.cpp kr/ps/base/python/bind_rules.cpp kr/ps/base/python/bind_sketch_parsing.cpp kr/ps/base/python/bind_sketches.cpp kr/ps/base/python/bind_transition_contexts.cpp kr/ps/base/python/module.cpp"
    "ps_base_search kr/ps/base/python/bind_sketch_proof_edge_label.cpp kr/ps/base/python/bind_sketch_search_ground.cpp kr/ps/base/python/bind_sketch_search_lifted.cpp kr/ps/base/python/bind_successor_expander.cpp kr/ps/base/python/bind_termination.cpp"
    "ps_ext kr/ps/ext/python/bind_action_rules.cpp kr/ps/ext/python/bind_conditions.cpp kr/ps/ext/python/bind_effects.cpp"
    "ps_ext_rules kr/ps/ext/python/bind_features.cpp kr/ps/ext/python/bind_names.cpp kr/ps/ext/python/bind_repository.cpp kr/ps/ext/python/bind_rules.cpp"
    "ps_ext_execution kr/ps/ext/python/bind_execution.cpp kr/ps/ext/python/bind_execution_evaluation_ground.cpp kr/ps/ext/python/bind_execution_evaluation_lifted.cpp kr/ps/ext/python/bind_execution_records_ground.cpp kr/ps/ext/python/bind_execution_records_lifted.cpp kr/ps/ext/python/bind_proof_labels.cpp"
    "ps_ext_search kr/ps/ext/python/bind_execution_search_ground.cpp kr/ps/ext/python/bind_execution_search_lifted.cpp kr/ps/ext/python/bind_module_program_search.cpp kr/ps/ext/python/bind_successor_expander_ground.cpp kr/ps/ext/python/bind_successor_expander_lifted.cpp"
    "ps_ext_modules kr/ps/ext/python/bind_module_parsing.cpp kr/ps/ext/python/bind_modules.cpp kr/ps/ext/python/bind_policy_graph.cpp kr/ps/ext/python/bind_termination.cpp kr/ps/ext/python/module.cpp"
    "serialization serialization/python/fields.cpp serialization/python/functions.cpp serialization/python/module.cpp serialization/python/native_values.cpp serialization/python/projection.cpp"
)

# The native tests (tests/cpp/), by area. Each test file keeps its helpers,
# aliases and using-directives in a namespace named after the file (only
# specializations of the library's templates stand outside it), so any tests
# can share a group; a group's tests share the instantiations of the types
# they use. Groups of about 10 s: merging two such groups saves little more.
set(NATIVE_TEST_UNITY_GROUPS
    "containers datasets/color_repository_test.cpp datasets/equivalence_label_format_test.cpp foundation/indexed_hash_set_test.cpp foundation/offset_containers_test.cpp graphs/certificates/certificate_values_test.cpp graphs/graph_containers_test.cpp"
    "foundation foundation/formalism/formalism_repository_test.cpp foundation/hash_test.cpp foundation/pools_test.cpp foundation/segmented_vector_test.cpp platform/qel/conjunctive_goal_strategy_test.cpp platform/qel/planning_concurrent_reads_test.cpp platform/qel/planning_layers_test.cpp platform/qel/planning_transitions_test.cpp platform/qel/planning_type_keys_test.cpp serialization/planning_symbols_test.cpp"
    "dl kr/dl/constructor_records_test.cpp kr/dl/semantics/evaluation_test.cpp kr/dl/text_form_test.cpp kr/dl/uns/uns_constructors_test.cpp kr/name_text_test.cpp kr/semantic_error_test.cpp platform/qel/state_storage_test.cpp"
    "dl_grammar kr/dl/ext/declarations_test.cpp kr/dl/grammar/grammar_records_test.cpp kr/dl/grammar/grammar_text_test.cpp platform/kr/grammar_reader_test.cpp"
    "dl_evaluation kr/dl/cnf_grammar/cnf_text_test.cpp kr/dl/ext/evaluation_test.cpp kr/dl/uns/uns_evaluation_test.cpp"
    "ps kr/ps/abstract_rule_test.cpp kr/ps/condition_effect_records_test.cpp kr/ps/indent_scope_test.cpp kr/ps/index_list_test.cpp kr/ps/policy_repository_test.cpp kr/uns/classifier_records_test.cpp platform/kr/classifier_reader_test.cpp platform/kr/constructor_reader_test.cpp platform/kr/ext_constructor_reader_test.cpp"
    "ps_ext kr/ps/ext/feature_text_test.cpp kr/ps/ext/module_policy_graph_test.cpp kr/ps/ext/module_test.cpp kr/ps/ext/policy_repository_test.cpp kr/ps/ext/rule_records_test.cpp"
    "execution kr/ps/ext/execution/evaluation_context_test.cpp kr/ps/ext/execution/execution_records_test.cpp kr/ps/ext/execution/proof_labels_test.cpp"
    "serialization serialization/denotation_rows_test.cpp serialization/dl_keys_test.cpp serialization/non_table_test.cpp serialization/planning_expressions_test.cpp serialization/registry_test.cpp"
    "serialization_policies serialization/execution_rows_test.cpp serialization/policy_rows_test.cpp serialization/proof_label_keys_test.cpp"
)

# The native units of vurevoz_core (src/): the serialization's small units,
# which mostly load the same headers; the ground and lifted halves of each
# family's evaluation entries, which share the engine's templates (the same
# code at -O3, generated once per group instead of once per half); the
# families' text forms and first tables; the cycle searches, which share the
# depth-first traversal; and the small units of the policies and of the
# foundation; each family's tables and its records' interning, by pairs or
# threes.
set(VUREVOZ_CORE_UNITY_GROUPS
    "serialization_planning serialization/types/formalism.cpp serialization/types/planning_expressions.cpp serialization/types/planning_states.cpp serialization/types/planning_structures.cpp serialization/types/planning_symbols.cpp serialization/types/planning_values.cpp serialization/types/predicates.cpp"
    "serialization serialization/intern.cpp serialization/native_types.cpp serialization/registry.cpp serialization/types/denotations.cpp serialization/types/dl_base.cpp serialization/types/dl_ext.cpp serialization/types/dl_fields.cpp serialization/types/dl_uns.cpp serialization/types/enumerations.cpp serialization/types/graphs.cpp"
    "serialization_policies serialization/types/execution.cpp serialization/types/policy_base.cpp serialization/types/policy_ext.cpp serialization/types/policy_modules.cpp serialization/types/policy_uns.cpp serialization/types/proof_labels.cpp"
    "foundation datasets/color_repository_factory.cpp datasets/state_graph_labels.cpp datasets/task_search_context.cpp foundation/indexed_hash_set.cpp foundation/raw_vector_pool.cpp foundation/trivial_vector.cpp kr/dl/semantics/resolved_kinds.cpp kr/dl/semantics/state_atom_lists.cpp kr/ps/base/termination.cpp kr/ps/ext/execution/proof_graph_cycles.cpp"
    "label_graph_cycles datasets/label_graph_cycles_equivalence.cpp datasets/label_graph_cycles_ground.cpp datasets/label_graph_cycles_lifted.cpp"
    "dl_constructor_tables kr/dl/base/constructor_tables.cpp kr/dl/ext/constructor_tables.cpp"
    "dl_grammar_constructor_tables kr/dl/cnf_grammar/constructor_tables.cpp kr/dl/grammar/constructor_tables.cpp"
    "dl_constructor_inserts kr/dl/base/constructor_inserts.cpp kr/dl/ext/constructor_inserts.cpp"
    "dl_grammar_constructor_inserts kr/dl/cnf_grammar/constructor_inserts.cpp kr/dl/grammar/constructor_inserts.cpp kr/dl/uns/constructor_inserts.cpp"
    "dl_concept_and_role_tables kr/dl/base/concept_and_role_tables.cpp kr/dl/cnf_grammar/concept_and_role_tables.cpp kr/dl/ext/concept_and_role_tables.cpp"
    "dl_uns_tables kr/dl/grammar/concept_and_role_tables.cpp kr/dl/uns/concept_and_role_tables.cpp kr/dl/uns/constructor_tables.cpp"
    "dl_text_forms kr/dl/base/text_form.cpp kr/dl/ext/text_form.cpp kr/dl/uns/text_form.cpp kr/name_text.cpp"
    "dl_grammar_text_forms kr/dl/cnf_grammar/text_form.cpp kr/dl/grammar/text_form.cpp kr/ps/ext/module_text.cpp kr/ps/ext/text_form.cpp"
    "dl_base_evaluation kr/dl/base/evaluation/evaluation_ground.cpp kr/dl/base/evaluation/evaluation_lifted.cpp"
    "dl_base_cached_evaluation kr/dl/base/evaluation/cached_evaluation_ground.cpp kr/dl/base/evaluation/cached_evaluation_lifted.cpp"
    "dl_ext_evaluation kr/dl/ext/evaluation/evaluation_ground.cpp kr/dl/ext/evaluation/evaluation_lifted.cpp"
    "dl_uns_evaluation kr/dl/uns/evaluation/evaluation_ground.cpp kr/dl/uns/evaluation/evaluation_lifted.cpp"
    "ps_cycles kr/ps/base/proof_graph_cycles.cpp kr/ps/ext/termination.cpp"
    "ps_execution kr/ps/base/texts.cpp kr/ps/base/transitions_ground.cpp kr/ps/base/transitions_lifted.cpp kr/ps/ext/execution/context.cpp kr/ps/ext/execution/feature_evaluation.cpp kr/ps/ext/execution/proof_graph.cpp kr/ps/ext/execution/texts.cpp kr/ps/ext/texts.cpp kr/uns/evaluation_ground.cpp kr/uns/evaluation_lifted.cpp kr/uns/texts.cpp"
    "ps_tables kr/ps/base/tables.cpp kr/ps/ext/execution/tables.cpp kr/ps/ext/rule_tables.cpp kr/ps/ext/tables.cpp"
)

# The kr stand-in (platform/kr/): its reader's small units; the factories,
# references and checks of the description-logic and policy libraries, the
# sketch parser and the domain and task contexts, which make the same
# repositories (not generation, translation or parsing of modules); and the
# termination tests and the searches of sketches and module programs, which
# share the graph and transition headers of their pairs.
set(TALVO_KR_READER_UNITY_GROUPS
    "reader src/reader/classifier_reader.cpp src/reader/errors.cpp src/reader/forms.cpp src/reader/grammar_reader.cpp src/reader/keyword_table.cpp src/reader/lexer.cpp src/reader/module_reader.cpp src/reader/reader.cpp src/reader/sketch_reader.cpp"
)
set(TALVO_KR_UNITY_GROUPS
    "small src/dl/cnf_grammar/repository.cpp src/dl/constructor_repository.cpp src/dl/grammar/factory.cpp src/dl/grammar/parse.cpp src/dl/grammar/repository.cpp src/dl/uns/syntax_check.cpp src/domain_context.cpp src/identities.cpp src/ps/base/factory.cpp src/ps/base/parse.cpp src/ps/base/references.cpp src/ps/ext/factory.cpp src/ps/ext/references.cpp src/search_guard.cpp src/task_context.cpp src/uns/factory.cpp src/uns/parse.cpp"
    "termination src/ps/base/termination.cpp src/ps/ext/termination.cpp"
    "search src/ps/base/search.cpp src/ps/base/successor_expander.cpp src/ps/ext/execution/search.cpp"
)
