#pragma once

#include "foundation/index.hpp"
#include "foundation/python/class_recipe.hpp"

#include <nanobind/nanobind.h>

#include <cstdint>
#include <new>
#include <string>
#include <type_traits>

namespace zub::python
{
namespace nb = nanobind;

namespace detail
{
/// Constructs I in place, from `value` where given (which I may refuse by
/// throwing).
template<typename I>
void construct_index(void* storage, const std::uint32_t* value)
{
    if (value)
        new (storage) I(*value);
    else
        new (storage) I();
}
}

/// Binds the index-like type I (`Index<T>` or another 32-bit handle with
/// `IndexMixin`) as the Python class `name` of `scope`. `__init__(index)`
/// constructs I from the value, so a constructor that refuses values makes
/// the class refuse them.
template<typename I>
nb::class_<I> bind_index_class(nb::handle scope, const std::string& name)
{
    // The core reads the value as the object's only 32 bits.
    static_assert(sizeof(I) == sizeof(std::uint32_t) && std::is_standard_layout_v<I> && std::is_trivially_copyable_v<I>);
    static_assert(std::is_same_v<typename I::value_type, std::uint32_t>);
    nb::class_<I> cls(scope, name.c_str());
    bind_index_members(cls, IndexClass { &typeid(I), name, I::MAX, &detail::construct_index<I> });
    return cls;
}

/// Binds `Index<T>` as the Python class `name` of `scope`.
template<typename T>
nb::class_<Index<T>> bind_index(nb::handle scope, const std::string& name)
{
    return bind_index_class<Index<T>>(scope, name);
}

}
