#pragma once

#include <nanobind/nanobind.h>

// The composer of `kr.dl.base.grammar`, and the grammar parser that
// `kr.dl.base` holds.
namespace talvo::python
{
namespace nb = nanobind;

void define_grammar_module(nb::module_& m);
void bind_parse_grammar(nb::module_& m);

}
