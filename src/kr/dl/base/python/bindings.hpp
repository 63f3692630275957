#pragma once

#include <nanobind/nanobind.h>

// The composer of `kr.dl.base` and its constructor, category, evaluation
// context and repository steps, which fill `kr.dl.base.semantics`.
namespace talvo::python
{
namespace nb = nanobind;

void define_kr_dl_base_module(nb::module_& m);

void bind_base_concepts(nb::module_& m);
void bind_base_roles(nb::module_& m);
void bind_base_booleans(nb::module_& m);
void bind_base_numericals(nb::module_& m);
void bind_base_categories(nb::module_& m);
void bind_base_evaluation_contexts(nb::module_& m);
void bind_base_constructor_repository(nb::module_& m);

}
