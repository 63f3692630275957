#pragma once

#include <nanobind/nanobind.h>

#include <cstddef>
#include <utility>

NAMESPACE_BEGIN(NB_NAMESPACE)
NAMESPACE_BEGIN(detail)

/// A new `list` of `count` elements: `make(item)` for each item of `items`, in
/// order, converted by Caster under `policy`, each keeping `keeper` alive (a
/// null `keeper` keeps nothing). Returns a null handle, with the Python error
/// set, as soon as a conversion or `make` fails; nothing of the list is
/// returned then.
template<typename Caster, typename Items, typename Make>
handle list_keeping(std::size_t count, Items&& items, const Make& make, rv_policy policy, cleanup_list* cleanup, handle keeper)
{
    object list = steal(PyList_New(static_cast<Py_ssize_t>(count)));
    if (!list.is_valid())
    {
        return {};
    }
    Py_ssize_t position = 0;
    for (auto&& item : items)
    {
        handle converted = Caster::from_cpp(make(item), policy, cleanup);
        if (!converted.is_valid())
        {
            return {};
        }
        if (keeper.is_valid())
        {
            keep_alive_obj(converted, keeper);
        }
        if (PyList_SetItem(list.ptr(), position++, converted.ptr()) != 0)
        {
            return {};
        }
    }
    return list.release();
}

/// `list_keeping` whose elements keep the called object (the self of the
/// call, which holds what the elements refer to) alive.
template<typename Caster, typename Items, typename Make>
handle list_keeping_self(std::size_t count, Items&& items, const Make& make, rv_policy policy, cleanup_list* cleanup)
{
    const handle self = cleanup != nullptr ? handle(cleanup->self()) : handle();
    return list_keeping<Caster>(count, std::forward<Items>(items), make, policy, cleanup, self);
}

NAMESPACE_END(detail)
NAMESPACE_END(NB_NAMESPACE)
