#pragma once

#include <nanobind/nanobind.h>

// The composer of `kr.dl.ext` and its constructor steps. The steps that
// extend the Ext `ConstructorRepository` class get it.
namespace talvo::python
{
namespace nb = nanobind;

void define_kr_dl_ext_module(nb::module_& m);

// kr.dl.ext
void bind_ext_arguments(nb::module_& m, nb::handle repository_class);
void bind_ext_registers(nb::module_& m, nb::handle repository_class);
void bind_ext_constructor_indices(nb::module_& m);
void bind_ext_constructor_repository(nb::module_& m, nb::handle repository_class);

// kr.dl.ext.semantics
void bind_ext_concepts(nb::module_& m);
void bind_ext_roles(nb::module_& m);
void bind_ext_booleans(nb::module_& m);
void bind_ext_numericals(nb::module_& m);
void bind_ext_categories(nb::module_& m);
void bind_ext_evaluation_contexts(nb::module_& m);

}
