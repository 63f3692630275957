#pragma once

#include <nanobind/nanobind.h>

// The composer of `serialization`.
namespace talvo::python
{
namespace nb = nanobind;

void define_serialization_module(nb::module_& m);

}

// Its steps.
namespace zub::python
{
namespace nb = nanobind;

/// The `Fields` enumeration of every native class but the enumerations', in
/// list order; a class whose own namespace holds `Fields` is left alone.
void attach_all_fields();

/// `register_table` (one overload per table type, then the generic one),
/// `serialize` and `table`.
void define_functions(nb::module_& m);

}
