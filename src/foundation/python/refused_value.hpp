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
/// int out of range and as its type's name otherwise.
[[noreturn]] void throw_refused_value(nb::handle self, const char* name, const AcceptedValues& accepts, const ErasedType& type, nb::handle value);

}
