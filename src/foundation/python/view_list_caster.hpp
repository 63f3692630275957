#pragma once

#include "foundation/view.hpp"
#include "foundation/view_list.hpp"

#include <nanobind/nanobind.h>

NAMESPACE_BEGIN(NB_NAMESPACE)
NAMESPACE_BEGIN(detail)

/// A stored list of indices comes back as a new `list` of views of the
/// records they name, in list order, each keeping the called object (the
/// view whose record holds the list, which keeps the repository alive)
/// alive. Only a method of that object may return it.
template<typename T, typename R>
struct type_caster<zub::ViewList<T, R>>
{
    using ElementView = zub::View<zub::Index<T>, R>;
    using ElementCaster = make_caster<ElementView>;
    using Views = zub::ViewList<T, R>;

    NB_TYPE_CASTER(Views, (io_name("collections.abc.Sequence", "list") + const_name("[") + ElementCaster::Name + const_name("]")))

    bool from_python(handle, uint32_t, cleanup_list*) noexcept { return false; }

    static handle from_cpp(const zub::ViewList<T, R>& views, rv_policy, cleanup_list* cleanup)
    {
        object list = steal(PyList_New(static_cast<Py_ssize_t>(views.indices->size())));
        if (!list.is_valid())
        {
            return {};
        }
        Py_ssize_t position = 0;
        for (const auto index : *views.indices)
        {
            handle converted = ElementCaster::from_cpp(ElementView(*views.repository, index), rv_policy::move, cleanup);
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
};

NAMESPACE_END(detail)
NAMESPACE_END(NB_NAMESPACE)
