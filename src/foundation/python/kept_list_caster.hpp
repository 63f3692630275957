#pragma once

#include "foundation/python/list_keeping_self.hpp"

#include <nanobind/nanobind.h>

#include <utility>
#include <vector>

namespace talvo::python
{

/// Values that a bound function returns as a new `list`, each element
/// keeping `keeper` (the Python object that what they refer to lives in)
/// alive; a null `keeper` keeps nothing.
template<typename V>
struct KeptList
{
    std::vector<V> values;
    nanobind::object keeper;
};

}

NAMESPACE_BEGIN(NB_NAMESPACE)
NAMESPACE_BEGIN(detail)

template<typename V>
struct type_caster<talvo::python::KeptList<V>>
{
    using ElementCaster = make_caster<V>;
    using Kept = talvo::python::KeptList<V>;

    NB_TYPE_CASTER(Kept, (io_name("collections.abc.Sequence", "list") + const_name("[") + ElementCaster::Name + const_name("]")))

    bool from_python(handle, uint32_t, cleanup_list*) noexcept { return false; }

    /// Returns a null handle, with the Python error set, as soon as a
    /// conversion fails; nothing of the list is returned then.
    static handle from_cpp(const Kept& kept, rv_policy, cleanup_list* cleanup)
    {
        const auto same = [](const V& value) -> const V& { return value; };
        return list_keeping<ElementCaster>(kept.values.size(), kept.values, same, rv_policy::copy, cleanup, kept.keeper);
    }
};

NAMESPACE_END(detail)
NAMESPACE_END(NB_NAMESPACE)
