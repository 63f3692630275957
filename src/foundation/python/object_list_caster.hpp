#pragma once

#include "foundation/formalism/object_list_view.hpp"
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
        object list = steal(PyList_New(static_cast<Py_ssize_t>(view.size())));
        if (!list.is_valid())
        {
            return {};
        }
        const rv_policy element_policy = (policy == rv_policy::automatic || policy == rv_policy::automatic_reference
                                          || policy == rv_policy::reference || policy == rv_policy::reference_internal)
                                             ? rv_policy::move
                                             : policy;
        Py_ssize_t position = 0;
        for (auto element : view)
        {
            handle converted = ElementCaster::from_cpp(std::move(element), element_policy, cleanup);
            if (!converted.is_valid())
            {
                return {};
            }
            // Each object view refers to a layer that the called object keeps alive.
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
