#pragma once

#include <nanobind/nanobind.h>

namespace redozurarov
{
namespace nb = nanobind;

void bind_diagnostics(nb::module_& m);
void bind_dictionaries(nb::module_& m);

}
