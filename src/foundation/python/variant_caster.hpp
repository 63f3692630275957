/*
 * Converts stored variants and optionals between C++ and Python by delegating to the casters of
 * the types they hold. On the way in, a value is stored only after the inner caster has accepted
 * it; on the way out, an empty holder becomes None and a held value is passed on with the copy
 * policy.
 */
#pragma once

#include "foundation/offset_variant.hpp"

#include <nanobind/nanobind.h>

#include <type_traits>

NAMESPACE_BEGIN(NB_NAMESPACE)
NAMESPACE_BEGIN(detail)

/// A stored variant takes the first alternative the value converts to (first
/// without implicit conversions, then with them) and comes back as its held
/// alternative, always as a copy; an empty variant comes back as `None`.
template<typename... Ts>
struct type_caster<zub::Variant<Ts...>>
{
    NB_TYPE_CASTER(zub::Variant<Ts...>, union_name(make_caster<Ts>::Name...))

    template<typename T>
    bool try_alternative(handle src, uint32_t flags, cleanup_list* cleanup)
    {
        // Each attempt has its own caster, so a failed one leaves nothing behind in value.
        make_caster<T> caster;
        // Success alone is not enough: nanobind's caster for bound classes can accept None as a
        // null pointer, from which no T can be made. can_cast rules that out.
        if (!caster.from_python(src, flags_for_local_caster<T>(flags), cleanup) || !caster.template can_cast<T>())
        {
            return false;
        }
        value.template emplace<T>(caster.operator cast_t<T>());
        return true;
    }

    bool from_python(handle src, uint32_t flags, cleanup_list* cleanup) noexcept
    {
        // The strict pass stops a lossy early alternative from winning. For Variant<double, int>
        // and the Python int 3, double refuses without conversion and int takes it; with
        // conversion allowed at once, double would have stored 3.0.
        if ((flags & static_cast<uint32_t>(cast_flags::convert)) != 0
            && (try_alternative<Ts>(src, flags & ~static_cast<uint32_t>(cast_flags::convert), cleanup) || ...))
        {
            return true;
        }
        // Without the convert flag this is the only pass and is itself strict; otherwise it allows
        // conversions, again in declaration order.
        return (try_alternative<Ts>(src, flags, cleanup) || ...);
    }

    static handle from_cpp(const zub::Variant<Ts...>& variant, rv_policy, cleanup_list* cleanup) noexcept
    {
        if (!variant.has_value())
        {
            return none().release();
        }
        return variant.apply([&](const auto& alternative)
                             { return make_caster<std::remove_cvref_t<decltype(alternative)>>::from_cpp(alternative, rv_policy::copy, cleanup); });
    }
};

/// A stored optional crosses as `None` or its value (a copy).
template<typename T>
struct type_caster<zub::Optional<T>>
{
    NB_TYPE_CASTER(zub::Optional<T>, optional_name(make_caster<T>::Name))

    bool from_python(handle src, uint32_t flags, cleanup_list* cleanup) noexcept
    {
        // None is settled before T's caster is asked, so it means empty even where T could itself
        // convert from None.
        if (src.is_none())
        {
            value.reset();
            return true;
        }
        make_caster<T> caster;
        if (!caster.from_python(src, flags_for_local_caster<T>(flags), cleanup) || !caster.template can_cast<T>())
        {
            return false;
        }
        value.emplace(caster.operator cast_t<T>());
        return true;
    }

    static handle from_cpp(const zub::Optional<T>& optional, rv_policy, cleanup_list* cleanup) noexcept
    {
        if (!optional.has_value())
        {
            return none().release();
        }
        return make_caster<T>::from_cpp(*optional, rv_policy::copy, cleanup);
    }
};

NAMESPACE_END(detail)
NAMESPACE_END(NB_NAMESPACE)
