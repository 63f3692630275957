#pragma once

#include "foundation/python/class_recipe.hpp"

#include <nanobind/nanobind.h>

namespace zub::python
{
namespace nb = nanobind;

namespace detail
{
template<typename T>
bool equal_objects(const void* lhs, const void* rhs)
{
    return *static_cast<const T*>(lhs) == *static_cast<const T*>(rhs);
}

template<typename T>
bool less_objects(const void* lhs, const void* rhs)
{
    return *static_cast<const T*>(lhs) < *static_cast<const T*>(rhs);
}
}

/// The equality and order of T's own operators.
template<typename T>
Ordering ordering_of()
{
    return Ordering { &typeid(T), &detail::equal_objects<T>, &detail::less_objects<T> };
}

/// Makes the class unhashable, then binds the five comparisons as operators,
/// so that an operand of another class declines and Python's fallback applies.
/// Classes that are hashable bind `__hash__` again afterwards.
template<typename Class>
void bind_comparisons(Class& cls)
{
    bind_ordering(cls, ordering_of<typename Class::Type>());
}

}
