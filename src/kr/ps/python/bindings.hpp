#pragma once

#include <nanobind/nanobind.h>

// The composer of `kr.ps`.
namespace talvo::python
{
namespace nb = nanobind;

void define_kr_ps_module(nb::module_& m);

}
