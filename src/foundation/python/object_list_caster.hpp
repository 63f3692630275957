#pragma once

#include "foundation/formalism/object_list_view.hpp"
#include "foundation/python/list_keeping_self.hpp"
#include "foundation/view.hpp"

#include <nanobind/nanobind.h>

NAMESPACE_BEGIN(NB_NAMESPACE)
NAMESPACE_BEGIN(detail)

/// A stored object list comes back as a new `list` of object views, each
/// bound to the repository layer that holds its object. An object that no
/// layer holds raises the look-up's error and no list is returned.
template<typename R, typename ObjectTag>
struct type_caster<zub::formalism::ObjectListView<R, ObjectTag>>
{
    using Object = zub::formalism::Object<ObjectTag>;
    using ElementView = zub::View<zub::Index<Object>, R>;
    using ElementCaster = make_caster<ElementView>;
    using ListView = zub::formalism::ObjectListView<R, ObjectTag>;

    NB_TYPE_CASTER(ListView,
                   io_name("collections.abc.Sequence", "list") + const_name("[") + ElementCaster::Name + const_name("]"))

    bool from_python(handle, uint32_t, cleanup_list*) noexcept { return false; }

    static handle from_cpp(const zub::formalism::ObjectListView<R, ObjectTag>& view, rv_policy policy, cleanup_list* cleanup)
    {
        const rv_policy element_policy = (policy == rv_policy::automatic || policy == rv_policy::automatic_reference
                                          || policy == rv_policy::reference || policy == rv_policy::reference_internal)
                                             ? rv_policy::move
                                             : policy;
        // Each object view refers to a layer that the called object keeps alive.
        return list_keeping_self<ElementCaster>(view.size(), view, [](auto element) { return element; }, element_policy, cleanup);
    }
};

NAMESPACE_END(detail)
NAMESPACE_END(NB_NAMESPACE)
