#pragma once

#include <nanobind/nanobind.h>

#include <cstddef>

NAMESPACE_BEGIN(NB_NAMESPACE)
NAMESPACE_BEGIN(detail)

/// A new `list` of `count` elements: `make(item)` for each item of `items`, in
/// order, converted by Caster under `policy`, each keeping the called object
/// (the self of the call, which holds what the elements refer to) alive.
/// Returns a null handle, with the Python error set, as soon as a conversion
/// or `make` fails; nothing of the list is returned then.
template<typename Caster, typename Items, typename Make>
handle list_keeping_self(std::size_t count, const Items& items, const Make& make, rv_policy policy, cleanup_list* cleanup)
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
        if (cleanup != nullptr && cleanup->self() != nullptr)
        {
            keep_alive_obj(converted, cleanup->self());
        }
        if (PyList_SetItem(list.ptr(), position++, converted.ptr()) != 0)
        {
            return {};
        }
    }
    return list.release();
}

NAMESPACE_END(detail)
NAMESPACE_END(NB_NAMESPACE)
