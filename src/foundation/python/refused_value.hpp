#pragma once

#include "foundation/python/class_recipe.hpp"
#include "foundation/python/erased_function.hpp"

#include <nanobind/nanobind.h>

namespace zub::python
{
namespace nb = nanobind;

/// Raises the `TypeError` of a value that the property `name` of `self`'s
/// class refuses: "<class>.<name>: expected <what it accepts>, got <value>",
/// where what it accepts is `accepts` or else `type` with the names of its
/// classes, and the value shows as its int for an integer property given an
/// int out of range, as "None" for None and as its type's name otherwise.
[[noreturn]] void throw_refused_value(nb::handle self, const char* name, const AcceptedValues& accepts, const ErasedType& type, nb::handle value);

/// Raises the `ValueError` of a value of a type that the property `name` of
/// `self`'s class takes, outside its range: "<class>.<name>: expected
/// <accepts.range>, got <repr of the value>" (so NaN shows as "nan").
[[noreturn]] void throw_out_of_range_value(nb::handle self, const char* name, const AcceptedValues& accepts, nb::handle value);

/// Raises the `TypeError` of a value that the argument `name` of the
/// function `function` refuses: "<function>(<name>=...): expected <what it
/// accepts>, got <value>", what it accepts and the value as for a property
/// (`accepts` says it, of any kind but the signature type).
[[noreturn]] void throw_refused_argument(const char* function, const char* name, const AcceptedValues& accepts, nb::handle value);

}
