/*
 * Gives bound classes their text form through fmt. bind_text passes the shared binding code a
 * plain function pointer that formats an untyped object, so T must have a fmt formatter.
 */
#pragma once

#include "foundation/python/class_recipe.hpp"
#include "foundation/python/view_check.hpp"

#include <fmt/format.h>
#include <nanobind/nanobind.h>

#include <string>

namespace zub::python
{
namespace nb = nanobind;

template<typename T>
std::string to_text(const T& value)
{
    return fmt::format("{}", value);
}

namespace detail
{
// The pointer must address a T, since the cast cannot check it.
template<typename T>
std::string text_of_object(const void* value)
{
    return to_text(*static_cast<const T*>(value));
}
}

/// Binds `__str__` and `__repr__` as the value's text form (its fmt "{}").
template<typename Class>
void bind_text(Class& cls)
{
    using T = typename Class::Type;
    bind_text_methods(cls, typeid(T), &detail::text_of_object<T>, object_check_of<T>());
}

}
