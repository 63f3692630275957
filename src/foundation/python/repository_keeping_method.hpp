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
#include <utility>

namespace zub::python
{
namespace nb = nanobind;

/// Makes `result` keep alive the Python object bound to the repository at
/// `repository` (an instance of the class bound to `repository_type`), or
/// `fallback` when the repository has no Python object.
void keep_repository_alive(nb::handle result, const std::type_info& repository_type, const void* repository, nb::handle fallback);

/// Call policy of a function of self whose result, None or a view of type V,
/// keeps the view's repository alive rather than self: a result assigned
/// back to self then makes no reference cycle that the collector cannot see.
template<typename V>
struct ResultKeepsRepositoryAlive
{
    static void precall(PyObject**, std::size_t, nb::detail::cleanup_list*) noexcept {}

    static void postcall(PyObject** args, std::size_t, nb::handle result)
    {
        if (!result.is_valid() || result.is_none())
            return;
        using R = std::remove_cvref_t<decltype(*std::declval<const V&>().repository)>;
        keep_repository_alive(result, typeid(R), nb::inst_ptr<V>(result)->repository, args[0]);
    }
};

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
