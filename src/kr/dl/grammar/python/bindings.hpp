#pragma once

#include <nanobind/nanobind.h>

// The composer of `kr.dl.base.grammar` and its steps, in the order the
// composer calls them, and the grammar parser that `kr.dl.base` holds.
namespace talvo::python
{
namespace nb = nanobind;

void define_grammar_module(nb::module_& m);
void bind_parse_grammar(nb::module_& m);

void bind_grammar_concepts(nb::module_& m);
void bind_grammar_roles(nb::module_& m);
void bind_grammar_booleans(nb::module_& m);
void bind_grammar_numericals(nb::module_& m);
void bind_grammar_constructor_variants(nb::module_& m);
void bind_grammar_nonterminals(nb::module_& m);
void bind_grammar_constructor_or_nonterminals(nb::module_& m);
void bind_grammar_repository(nb::module_& m);
void bind_grammar_view(nb::module_& m);
void bind_grammar_factory(nb::module_& m);

}
