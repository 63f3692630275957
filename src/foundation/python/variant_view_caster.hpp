#pragma once

#include "foundation/index.hpp"
#include "foundation/variant_view.hpp"
#include "foundation/view.hpp"

#include <nanobind/nanobind.h>

NAMESPACE_BEGIN(NB_NAMESPACE)
NAMESPACE_BEGIN(detail)

/// A stored variant of indices, seen through its repository R, comes to Python
/// as a new view of the held alternative's record in R (the concept or role of
/// a concept-or-role argument), or as `None` when it holds nothing. Its
/// signature names the alternatives' view classes ("% | %").
template<typename... Ts, typename R>
struct type_caster<zub::View<zub::Variant<zub::Index<Ts>...>, R>>
{
    using Value = zub::View<zub::Variant<zub::Index<Ts>...>, R>;
    static constexpr auto Name = union_name(make_caster<zub::View<zub::Index<Ts>, R>>::Name...);
    template<typename T>
    using Cast = Value;

    static handle from_cpp(const Value& view, rv_policy, cleanup_list* cleanup) noexcept
    {
        const auto& variant = view.get_value();
        if (!variant.has_value())
        {
            return none().release();
        }
        return variant.apply(
            [&]<typename T>(const zub::Index<T>& index)
            { return make_caster<zub::View<zub::Index<T>, R>>::from_cpp(zub::View<zub::Index<T>, R>(view.get_repository(), index), rv_policy::move, cleanup); });
    }
};

NAMESPACE_END(detail)
NAMESPACE_END(NB_NAMESPACE)
