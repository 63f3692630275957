#pragma once

#include <nanobind/nanobind.h>

// The semantics steps of the Base and Ext families: denotations, repositories
// and evaluation contexts. Each family's category classes, and the Base
// family's evaluation contexts and constructor repository, are its own steps
// (kr/dl/<family>/python/).
namespace talvo::python
{
namespace nb = nanobind;

// kr.dl.base.semantics
void bind_base_denotations(nb::module_& m);
void bind_base_denotation_repositories(nb::module_& m);

// kr.dl.ext: adds to the Ext `ConstructorRepository` class.
void bind_ext_repository(nb::module_& m, nb::handle repository_class);

// kr.dl.ext.semantics
void bind_ext_evaluation_contexts(nb::module_& m);

}
