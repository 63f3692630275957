#pragma once

#include <nanobind/nanobind.h>

// The entry of `_vurevoz` and its four top-level submodules. Each area
// declares its own binding steps in its python/bindings.hpp and composes them
// in its python/module.cpp; only the composers named here are called from
// module/. Each definer fills the module it is given and propagates any
// failure as an exception.
namespace talvo::python
{
namespace nb = nanobind;

void define_module(nb::module_& m);

/// Creates the submodule `name` of `parent` and fills it before returning, so
/// that a submodule is complete before its next sibling exists.
inline void define_submodule(nb::module_& parent, const char* name, void (*definer)(nb::module_&))
{
    nb::module_ submodule = parent.def_submodule(name);
    definer(submodule);
}

void define_graphs_module(nb::module_& m);
void define_datasets_module(nb::module_& m);
void define_kr_module(nb::module_& m);
void define_serialization_module(nb::module_& m);

}
