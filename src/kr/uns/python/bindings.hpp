#pragma once

#include <nanobind/nanobind.h>

// The composer of `kr.uns`.
namespace talvo::python
{
namespace nb = nanobind;

void define_kr_uns_module(nb::module_& m);

}
