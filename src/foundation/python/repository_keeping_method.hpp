#pragma once

// Methods and properties of a View class whose result lives on what owns the
// view's repository rather than on the view it was asked of, on the
// type-erased core: one entry, compiled once, finds the owner by the
// repository's address in the view. A result of the view's own class read
// this way makes no chain of views each keeping the one before it alive, so
// walking such results (a call stack's callers) and dropping them costs the
// same native stack however far the walk went.

#include "foundation/python/class_recipe.hpp"
#include "foundation/python/class_triple.hpp"
#include "foundation/python/erased_function.hpp"
#include "foundation/view.hpp"

#include <nanobind/nanobind.h>

#include <cstddef>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace zub::python
{
namespace nb = nanobind;

/// A share of the ownership of the repository at `repository`; empty where
/// no `std::shared_ptr` owns it.
using RepositoryShare = std::shared_ptr<const void> (*)(const void* repository);

/// The repository the view's records live in, as `keep_repository_alive`
/// finds its owner: the repository's type (the class bound to it), where its
/// address lies in the view's C++ object, and how to share its ownership
/// (none for repositories that do not know their shared owner).
struct ViewRepository
{
    const std::type_info* type;
    std::size_t offset;
    RepositoryShare share = nullptr;
};

/// Makes `result` keep alive what owns the repository at `repository`: a
/// share of its ownership where `share` gives one, else the Python object
/// bound to it (an instance of the class bound to `repository_type`), else
/// `fallback`.
void keep_repository_alive(nb::handle result, const std::type_info& repository_type, const void* repository, nb::handle fallback, RepositoryShare share = nullptr);

namespace detail
{
/// The share of a repository that knows its shared owner.
template<typename R>
std::shared_ptr<const void> repository_share(const void* repository)
{
    return static_cast<const R*>(repository)->weak_from_this().lock();
}

/// How to share the ownership of repositories R: none unless they know
/// their shared owner.
template<typename R>
constexpr RepositoryShare share_of() noexcept
{
    if constexpr (std::is_base_of_v<std::enable_shared_from_this<R>, R>)
        return &repository_share<R>;
    else
        return nullptr;
}

/// The repository of the views of records of T in repositories R.
template<typename T, typename R>
ViewRepository view_repository() noexcept
{
    using V = View<Index<T>, R>;
    static_assert(std::is_standard_layout_v<V>);
    return { &typeid(R), offsetof(V, repository), share_of<R>() };
}
}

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
        keep_repository_alive(result, typeid(R), nb::inst_ptr<V>(result)->repository, args[0], detail::share_of<R>());
    }
};

/// Adds the method `name(self)` whose result is what `method` gives for a
/// view; a result other than None keeps alive what owns the view's
/// repository (`keep_repository_alive`, self as the fallback).
void bind_unary_method_keeping_repository(nb::handle cls, const char* name, UnaryMethod method, const ErasedType& result, const ViewRepository& repository);

/// The same as the read-only property `name`.
void bind_unary_property_keeping_repository(nb::handle cls, const char* name, UnaryMethod method, const ErasedType& result, const ViewRepository& repository);

/// A method `name(self)` of the View class of records of T in repositories
/// R, whose result is what `get` (a trivially copyable function object of
/// the view) returns, converted as a typed method's result is, and keeps
/// what owns the view's repository alive rather than the view.
template<typename T, typename R, typename Get>
void bind_method_keeping_repository(nb::class_<View<Index<T>, R>>& cls, const char* name, Get get)
{
    using V = View<Index<T>, R>;
    bind_unary_method_keeping_repository(
        cls, name, detail::method_reading<V>(get), erased_type_of<std::invoke_result_t<Get, const V&>>(), detail::view_repository<T, R>());
}

/// The same as the read-only property `name`.
template<typename T, typename R, typename Get>
void bind_property_keeping_repository(nb::class_<View<Index<T>, R>>& cls, const char* name, Get get)
{
    using V = View<Index<T>, R>;
    bind_unary_property_keeping_repository(
        cls, name, detail::method_reading<V>(get), erased_type_of<std::invoke_result_t<Get, const V&>>(), detail::view_repository<T, R>());
}

}
