#pragma once

#include <nanobind/nanobind.h>

// The composer of `kr.dl.base.cnf_grammar` and its steps, in the order the
// composer calls them.
namespace talvo::python
{
namespace nb = nanobind;

void define_cnf_grammar_module(nb::module_& m);

void bind_cnf_concepts(nb::module_& m);
void bind_cnf_roles(nb::module_& m);
void bind_cnf_booleans(nb::module_& m);
void bind_cnf_numericals(nb::module_& m);
void bind_cnf_categories(nb::module_& m);
void bind_cnf_nonterminals(nb::module_& m);
void bind_cnf_repository(nb::module_& m);
void bind_cnf_grammar_view(nb::module_& m);
void bind_translate(nb::module_& m);
void bind_cnf_generation(nb::module_& m);

}
