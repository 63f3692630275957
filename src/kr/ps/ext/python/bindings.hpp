#pragma once

#include "kr/ps/repository_fwd.hpp"

#include <nanobind/nanobind.h>

// The composer of `kr.ps.ext` and `kr.ps.ext.dl`, and its steps. A step that
// adds `get_or_create` overloads is given the class `Repository` as well as
// the module it fills.
namespace talvo::python
{
namespace nb = nanobind;

using ExtPolicyRepositoryClass = nb::class_<kr::ps::Repository<kr::ExtFamilyTag>>;

void define_kr_ps_ext_module(nb::module_& m);

/// The passes of step 6, each over the seven module rule kinds in the order
/// their classes are made.
enum class RuleStage
{
    index_classes,
    data_classes,
    view_classes,
    overloads,
};

// The steps of `kr.ps.ext`.
void bind_ext_memory_states(nb::module_& m, ExtPolicyRepositoryClass& repository);
void bind_ext_module_symbols(nb::module_& m, ExtPolicyRepositoryClass& repository);
void bind_ext_condition_variants(nb::module_& m, ExtPolicyRepositoryClass& repository);
void bind_ext_effect_variants(nb::module_& m, ExtPolicyRepositoryClass& repository);
void bind_ext_rule_kinds(nb::module_& m, ExtPolicyRepositoryClass& repository);
void bind_ext_rule_variants(nb::module_& m, ExtPolicyRepositoryClass& repository);
// The passes of step 6 over the load and choose kinds, and over the others.
void bind_ext_register_rules(nb::module_& m, ExtPolicyRepositoryClass& repository, RuleStage stage);
void bind_ext_action_rules(nb::module_& m, ExtPolicyRepositoryClass& repository, RuleStage stage);
void bind_ext_modules(nb::module_& m, ExtPolicyRepositoryClass& repository);
void bind_ext_module_programs(nb::module_& m, ExtPolicyRepositoryClass& repository);
void bind_ext_repository(nb::module_& m, ExtPolicyRepositoryClass& repository);
void bind_module_program_execution(nb::module_& m);

// The execution-record view classes of each tag, a step of the execution
// binder.
void bind_ground_execution_records(nb::module_& m);
void bind_lifted_execution_records(nb::module_& m);

// The proof status and the two labels shared by both tags, and the proof,
// search and step classes of each tag, steps of the execution binder.
void bind_module_program_proof_status(nb::module_& m);
void bind_module_program_proof_state_transition(nb::module_& m);
void bind_module_program_proof_edge_label(nb::module_& m);
void bind_ground_module_program_search_classes(nb::module_& m);
void bind_lifted_module_program_search_classes(nb::module_& m);

// The evaluation context and environment classes of tag T, then the
// feature-evaluation overloads of tag T: steps of the execution binder,
// compiled once per tag.
template<typename T>
void bind_evaluation_context_and_environment(nb::module_& m);
template<typename T>
void bind_feature_evaluation(nb::module_& m);

// The successor expander of each tag, the last class of the per-tag step.
void bind_ground_successor_expander(nb::module_& m);
void bind_lifted_successor_expander(nb::module_& m);

// The steps of `kr.ps.ext.dl`.
void bind_ext_features(nb::module_& m, ExtPolicyRepositoryClass& repository);
void bind_ext_conditions(nb::module_& m, ExtPolicyRepositoryClass& repository);
void bind_ext_effects(nb::module_& m, ExtPolicyRepositoryClass& repository);
void bind_ext_module_parsing(nb::module_& m);
void bind_ext_module_termination(nb::module_& m);
// A step of the termination binder: `ModulePolicyGraphVertexLabel` and
// `ModulePolicyGraph`.
void bind_module_policy_graph(nb::module_& m);

}
