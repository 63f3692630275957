#pragma once

#include "kr/ps/repository.hpp"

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

}
