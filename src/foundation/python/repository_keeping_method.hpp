#pragma once

// Methods of a View class whose result lives on the Python object of the
// view's repository rather than on the view it was asked of, on the
// type-erased core: one entry, compiled once, finds the repository's Python
// object by the repository's address in the view.

#include "foundation/python/class_recipe.hpp"
#include "foundation/python/class_triple.hpp"
#include "foundation/python/erased_function.hpp"
#include "foundation/view.hpp"

#include <nanobind/nanobind.h>

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <typeinfo>

namespace zub::python
{
namespace nb = nanobind;

/// Adds the method `name(self)` whose result is what `method` gives for a
/// view (its C++ objects holding the repository's address at
/// `repository_offset`); the result keeps alive the Python object bound to
/// that repository (an instance of the class bound to `repository`), or self
/// when the repository has no Python object.
void bind_unary_method_keeping_repository(nb::handle cls, const char* name, UnaryMethod method, const ErasedType& result, const std::type_info& repository,
                                          std::size_t repository_offset);

/// A method `name(self)` of the View class of records of T in repositories
/// R, whose result is what `get` (a trivially copyable function object of
/// the view) returns, converted as a typed method's result is, and keeps the
/// view's repository alive rather than the view.
template<typename T, typename R, typename Get>
void bind_method_keeping_repository(nb::class_<View<Index<T>, R>>& cls, const char* name, Get get)
{
    using V = View<Index<T>, R>;
    static_assert(std::is_trivially_copyable_v<Get> && std::is_default_constructible_v<Get> && sizeof(Get) <= sizeof(MethodContext::bytes));
    static_assert(std::is_standard_layout_v<V>);
    using Result = std::invoke_result_t<Get, const V&>;
    UnaryMethod method { &typeid(V), &detail::read_through<Get, V> };
    std::memcpy(method.context.bytes, static_cast<const void*>(&get), sizeof(Get));
    bind_unary_method_keeping_repository(cls, name, method, erased_type_of<Result>(), typeid(R), offsetof(V, repository));
}

}
