#pragma once

#include "foundation/offset_vector.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/detail/nb_list.h>

NAMESPACE_BEGIN(NB_NAMESPACE)
NAMESPACE_BEGIN(detail)

/// Stored lists take any sequence whose items convert to the element type
/// (an item that does not, `None` included, makes the whole argument no
/// match), and come back as a new `list` of copies: elements never refer
/// into the record, whose list may be reassigned.
template<typename T>
struct type_caster<zub::Vector<T>> : list_caster<zub::Vector<T>, T>
{
    static handle from_cpp(const zub::Vector<T>& values, rv_policy policy, cleanup_list* cleanup) noexcept
    {
        const bool refers = policy == rv_policy::automatic || policy == rv_policy::automatic_reference || policy == rv_policy::reference
                            || policy == rv_policy::reference_internal;
        return list_caster<zub::Vector<T>, T>::from_cpp(values, refers ? rv_policy::copy : policy, cleanup);
    }
};

NAMESPACE_END(detail)
NAMESPACE_END(NB_NAMESPACE)
