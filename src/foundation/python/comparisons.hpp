#pragma once

#include <nanobind/nanobind.h>

namespace zub::python
{
namespace nb = nanobind;

/// Makes the class unhashable, then binds the five comparisons as operators,
/// so that an operand of another class declines and Python's fallback applies.
/// Classes that are hashable bind `__hash__` again afterwards.
template<typename Class>
void bind_comparisons(Class& cls)
{
    using T = typename Class::Type;
    cls.attr("__hash__") = nb::none();
    cls.def("__eq__", [](const T& lhs, const T& rhs) { return lhs == rhs; }, nb::is_operator());
    cls.def("__lt__", [](const T& lhs, const T& rhs) { return lhs < rhs; }, nb::is_operator());
    cls.def("__le__", [](const T& lhs, const T& rhs) { return lhs <= rhs; }, nb::is_operator());
    cls.def("__gt__", [](const T& lhs, const T& rhs) { return lhs > rhs; }, nb::is_operator());
    cls.def("__ge__", [](const T& lhs, const T& rhs) { return lhs >= rhs; }, nb::is_operator());
}

}
