#pragma once

#include <nanobind/nanobind.h>

// The composer of `kr.dl.uns`.
namespace talvo::python
{
namespace nb = nanobind;

void define_kr_dl_uns_module(nb::module_& m);

}
