#pragma once

#include <nanobind/nanobind.h>

// The steps of `kr.dl.base.semantics` that bind no family's constructors: the
// denotations, the builder, the denotation caches and the denotation
// repositories. Each family's category classes, evaluation contexts and
// constructor repository are its own steps (kr/dl/<family>/python/).
namespace talvo::python
{
namespace nb = nanobind;

// kr.dl.base.semantics
void bind_base_denotations(nb::module_& m);
void bind_base_denotation_repositories(nb::module_& m);

}
