#pragma once

#include "foundation/python/list_keeping_self.hpp"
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
        const auto view_of = [&](auto index) { return ElementView(*views.repository, index); };
        return list_keeping_self<ElementCaster>(views.indices->size(), *views.indices, view_of, rv_policy::move, cleanup);
    }
};

/// Stored groups of indices come back as a new `list` of new lists of views,
/// group by group in stored order, every view keeping the called object
/// alive as in a `ViewList`. Only a method of that object may return it.
template<typename T, typename R>
struct type_caster<zub::ViewGroups<T, R>>
{
    using GroupCaster = make_caster<zub::ViewList<T, R>>;
    using Groups = zub::ViewGroups<T, R>;

    NB_TYPE_CASTER(Groups, (io_name("collections.abc.Sequence", "list") + const_name("[") + GroupCaster::Name + const_name("]")))

    bool from_python(handle, uint32_t, cleanup_list*) noexcept { return false; }

    static handle from_cpp(const zub::ViewGroups<T, R>& groups, rv_policy policy, cleanup_list* cleanup)
    {
        object list = steal(PyList_New(static_cast<Py_ssize_t>(groups.groups->size())));
        if (!list.is_valid())
        {
            return {};
        }
        Py_ssize_t position = 0;
        for (const auto& group : *groups.groups)
        {
            handle converted = GroupCaster::from_cpp(zub::ViewList<T, R> { groups.repository, &group }, policy, cleanup);
            if (!converted.is_valid() || PyList_SetItem(list.ptr(), position++, converted.ptr()) != 0)
            {
                return {};
            }
        }
        return list.release();
    }
};

NAMESPACE_END(detail)
NAMESPACE_END(NB_NAMESPACE)
