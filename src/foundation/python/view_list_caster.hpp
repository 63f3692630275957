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

NAMESPACE_END(detail)
NAMESPACE_END(NB_NAMESPACE)
