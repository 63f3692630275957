#pragma once

#include <nanobind/nanobind.h>

// The composer of `kr.dl.base.cnf_grammar`.
namespace talvo::python
{
namespace nb = nanobind;

void define_cnf_grammar_module(nb::module_& m);

}
