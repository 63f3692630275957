#pragma once

#include <nanobind/nanobind.h>

// The composer of `serialization`.
namespace talvo::python
{
namespace nb = nanobind;

void define_serialization_module(nb::module_& m);

}
