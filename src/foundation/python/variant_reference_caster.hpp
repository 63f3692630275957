#pragma once

#include "foundation/offset_variant.hpp"

#include <nanobind/nanobind.h>

#include <type_traits>

namespace zub::python
{

/// A stored variant referred to in place, for the getter of a variant field:
/// it crosses to Python as its held alternative by reference. Valid as long as
/// the object that stores the variant lives.
template<typename V>
struct VariantReference
{
    const V* variant;
};

}

NAMESPACE_BEGIN(NB_NAMESPACE)
NAMESPACE_BEGIN(detail)

/// The held alternative comes back as an object that refers to it inside the
/// variant and keeps the called object (the one storing the variant) alive,
/// so a later assignment of the same alternative shows through it; an empty
/// variant comes back as `None`. Its signature names the alternatives'
/// classes ("% | %"). Only a method or property of the storing object may
/// return it.
template<typename... Ts>
struct type_caster<zub::python::VariantReference<zub::Variant<Ts...>>>
{
    using Value = zub::python::VariantReference<zub::Variant<Ts...>>;
    static constexpr auto Name = union_name(make_caster<Ts>::Name...);
    template<typename T>
    using Cast = Value;

    static handle from_cpp(const Value& reference, rv_policy, cleanup_list* cleanup) noexcept
    {
        const auto& variant = *reference.variant;
        if (!variant.has_value())
        {
            return none().release();
        }
        return variant.apply([&](const auto& alternative)
                             { return make_caster<std::remove_cvref_t<decltype(alternative)>>::from_cpp(&alternative, rv_policy::reference_internal, cleanup); });
    }
};

NAMESPACE_END(detail)
NAMESPACE_END(NB_NAMESPACE)
