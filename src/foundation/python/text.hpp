#pragma once

#include <fmt/format.h>
#include <nanobind/nanobind.h>
#include <nanobind/stl/string.h>

#include <string>

namespace zub::python
{
namespace nb = nanobind;

template<typename T>
std::string to_text(const T& value)
{
    return fmt::format("{}", value);
}

/// Binds `__str__` and `__repr__` as the value's text form (its fmt "{}").
template<typename Class>
void bind_text(Class& cls)
{
    using T = typename Class::Type;
    cls.def("__str__", &to_text<T>);
    cls.def("__repr__", &to_text<T>);
}

}
