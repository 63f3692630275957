#pragma once

#include "foundation/python/list_keeping_self.hpp"

#include <nanobind/nanobind.h>

#include <span>
#include <utility>
#include <vector>

namespace talvo::python
{

/// Values that a bound method returns as a new `list`: each element is moved
/// into a new object of its class, which keeps the called object (the self
/// of the call, which holds what the elements refer to) alive. Only a method
/// may return it.
template<typename V>
struct MovedList
{
    std::vector<V> values;
};

}

NAMESPACE_BEGIN(NB_NAMESPACE)
NAMESPACE_BEGIN(detail)

template<typename V>
struct type_caster<talvo::python::MovedList<V>>
{
    using ElementCaster = make_caster<V>;
    using Moved = talvo::python::MovedList<V>;

    NB_TYPE_CASTER(Moved, (io_name("collections.abc.Sequence", "list") + const_name("[") + ElementCaster::Name + const_name("]")))

    bool from_python(handle, uint32_t, cleanup_list*) noexcept { return false; }

    /// Returns a null handle, with the Python error set, as soon as a
    /// conversion fails; nothing of the list is returned then.
    static handle from_cpp(Moved&& moved, rv_policy, cleanup_list* cleanup)
    {
        const auto take = [](V& value) -> V&& { return std::move(value); };
        return list_keeping_self<ElementCaster>(moved.values.size(), std::span<V>(moved.values), take, rv_policy::move, cleanup);
    }
};

NAMESPACE_END(detail)
NAMESPACE_END(NB_NAMESPACE)
