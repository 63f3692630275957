#pragma once

#include <nanobind/nanobind.h>

// The composer of `kr.dl.uns` and its steps, in the order the composer calls
// them: the category indices and the repository classes fill `kr.dl.uns`, the
// others `kr.dl.uns.semantics`.
namespace talvo::python
{
namespace nb = nanobind;

void define_kr_dl_uns_module(nb::module_& m);

// kr.dl.uns
void bind_uns_constructor_indices(nb::module_& m);
void bind_uns_syntax_checks(nb::module_& m);
void bind_uns_constructor_repository(nb::module_& m);

// kr.dl.uns.semantics
void bind_uns_concepts(nb::module_& m);
void bind_uns_roles(nb::module_& m);
void bind_uns_booleans(nb::module_& m);
void bind_uns_numericals(nb::module_& m);
void bind_uns_categories(nb::module_& m);
void bind_uns_evaluation_contexts(nb::module_& m);

}
