#pragma once

#include <nanobind/nanobind.h>

// The composer of `kr.ps.base`.
namespace talvo::python
{
namespace nb = nanobind;

void define_kr_ps_base_module(nb::module_& m);

}
