#pragma once

#include "foundation/hash.hpp"

#include <fmt/format.h>
#include <nanobind/nanobind.h>
#include <nanobind/operators.h>
#include <nanobind/stl/string.h>

#include <cstdint>
#include <string>

namespace talvo::python
{
namespace nb = nanobind;

template<typename T>
std::string text_of(const T& value)
{
    return fmt::format("{}", value);
}

template<typename T>
std::uint64_t hash_of(const T& value)
{
    return zub::Hash<T> {}(value);
}

/// Gives a bound value class its text form, its comparisons and its hash, in
/// that order. `__hash__` is cleared before `__eq__` exists and defined after
/// the comparisons, so the class ends up hashable by its value.
template<typename T>
void bind_value_protocol(nb::class_<T>& cls)
{
    cls.def("__str__", &text_of<T>);
    cls.def("__repr__", &text_of<T>);
    nb::setattr(cls, "__hash__", nb::none());
    cls.def(nb::self == nb::self);
    cls.def(nb::self < nb::self);
    cls.def(nb::self <= nb::self);
    cls.def(nb::self > nb::self);
    cls.def(nb::self >= nb::self);
    cls.def("__hash__", &hash_of<T>);
}

}
