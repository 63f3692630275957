#pragma once

#include <nanobind/nanobind.h>

// The composer of `kr.ps.ext` and its steps.
namespace talvo::python
{
namespace nb = nanobind;

void define_kr_ps_ext_module(nb::module_& m);

void bind_module_program_execution(nb::module_& m);

}
