#pragma once

// The check that the type-erased methods of a class run on self before they
// answer: for the views of repositories that can be cleared, and the records
// that hold such views, the refusal of a view whose index a record made after
// the clear holds; nothing for other classes.

#include "foundation/python/class_recipe.hpp"
#include "foundation/view.hpp"

namespace zub::python
{

namespace detail
{
template<typename T>
void refuse_reassigned_object(const void* value)
{
    refuse_reassigned_views(*static_cast<const T*>(value));
}
}

/// `refuse_reassigned_views` of a C++ object of T for a type that holds views
/// of repositories that can be cleared; null for every other type.
template<typename T>
constexpr ObjectCheck object_check_of() noexcept
{
    if constexpr (holds_clear_tracking_views<T>())
        return &detail::refuse_reassigned_object<T>;
    else
        return nullptr;
}

}
