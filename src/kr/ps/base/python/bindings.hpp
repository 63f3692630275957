#pragma once

#include "kr/ps/repository.hpp"
#include "qel/tags.hpp"

#include <nanobind/nanobind.h>

// The composer of `kr.ps.base` and `kr.ps.base.dl`, and its steps, each given
// the module it fills and the class `Repository`, to which its data classes
// add their `get_or_create` overloads.
namespace talvo::python
{
namespace nb = nanobind;

using BasePolicyRepositoryClass = nb::class_<kr::ps::Repository<kr::BaseFamilyTag>>;

void define_kr_ps_base_module(nb::module_& m);

void bind_base_condition_variants(nb::module_& m, BasePolicyRepositoryClass& repository);
void bind_base_effect_variants(nb::module_& m, BasePolicyRepositoryClass& repository);
void bind_base_rules(nb::module_& m, BasePolicyRepositoryClass& repository);
void bind_base_sketches(nb::module_& m, BasePolicyRepositoryClass& repository);
void bind_base_sketch_complexity(nb::module_& m);
void bind_base_features(nb::module_& m, BasePolicyRepositoryClass& repository);
void bind_base_conditions(nb::module_& m, BasePolicyRepositoryClass& repository);
void bind_base_effects(nb::module_& m, BasePolicyRepositoryClass& repository);
void bind_base_transition_contexts(nb::module_& m);
void bind_base_sketch_parsing(nb::module_& m);
void bind_base_structural_termination(nb::module_& m);

// The sketch search step: the shared edge label and status, then per state
// tag the proof classes, then per tag the options, then the ground expander,
// then per tag the search function.
void bind_sketch_proof_edge_label(nb::module_& m);
template<typename T>
void bind_sketch_proof_classes(nb::module_& m);
template<typename T>
void bind_sketch_search_options(nb::module_& m, const char* name);
void bind_successor_expander(nb::module_& m);
template<typename T>
void bind_find_solution(nb::module_& m);

}
