#pragma once

#include "foundation/python/class_recipe.hpp"
#include "foundation/view.hpp"

#include <nanobind/nanobind.h>

#include <utility>

namespace zub::python
{
namespace nb = nanobind;

namespace detail
{
/// Both operands, once neither holds a view whose index a record made after
/// its repository's clear holds (`refuse_reassigned_views`).
template<typename T>
std::pair<const T&, const T&> checked_operands(const void* lhs, const void* rhs)
{
    const auto& left = *static_cast<const T*>(lhs);
    const auto& right = *static_cast<const T*>(rhs);
    refuse_reassigned_views(left);
    refuse_reassigned_views(right);
    return { left, right };
}

template<typename T>
bool equal_objects(const void* lhs, const void* rhs)
{
    const auto [left, right] = checked_operands<T>(lhs, rhs);
    return left == right;
}

template<typename T>
bool less_objects(const void* lhs, const void* rhs)
{
    const auto [left, right] = checked_operands<T>(lhs, rhs);
    return left < right;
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
