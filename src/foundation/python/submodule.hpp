#pragma once

#include <nanobind/nanobind.h>

namespace talvo::python
{
namespace nb = nanobind;

/// Creates the submodule `name` of `parent` and fills it before returning, so
/// that a submodule is complete before its next sibling exists. A failing
/// definer propagates its exception; the submodule then stays as far as it got.
inline void define_submodule(nb::module_& parent, const char* name, void (*definer)(nb::module_&))
{
    nb::module_ submodule = parent.def_submodule(name);
    definer(submodule);
}

}
