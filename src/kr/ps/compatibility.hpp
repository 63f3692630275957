#pragma once

// The definitions of the tests and atoms of transitions.hpp, for the units
// that compile them once per family.

#include "kr/ps/transitions.hpp"

#include <fmt/format.h>

#include <type_traits>

namespace talvo::kr::ps
{

namespace detail
{
/// What `visit.template operator()<Kind>()` gives for the kind at
/// `position` of the list (positions come from stored variants).
template<typename Result, typename... Kinds, typename Visit>
Result visit_kind_at(zub::TypeList<Kinds...>, std::size_t position, Visit&& visit)
{
    Result result {};
    std::size_t current = 0;
    ((current++ == position ? (result = visit.template operator()<Kinds>(), true) : false) || ...);
    return result;
}

template<typename Kind, typename T, typename R, typename F>
bool kind_holds(const R& repository, std::uint32_t index, const TransitionContext<F, T>& context)
{
    using K = typename KindOf<Kind>::kind;
    const auto feature = repository[zub::Index<Kind>(index)].feature;
    const auto value_on = [&](const auto& side) { return feature_value(repository, feature, side); };
    if constexpr (is_condition_v<Kind>)
    {
        const auto value = value_on(context.get_source_context());
        if constexpr (std::is_same_v<K, dl::Positive>)
            return value;
        else if constexpr (std::is_same_v<K, dl::Negative>)
            return !value;
        else if constexpr (std::is_same_v<K, dl::EqualZero>)
            return value == 0;
        else
            return value != 0;
    }
    else if constexpr (std::is_same_v<K, dl::Positive>)
        return value_on(context.get_target_context());
    else if constexpr (std::is_same_v<K, dl::Negative>)
        return !value_on(context.get_target_context());
    else
    {
        const auto target = value_on(context.get_target_context());
        const auto source = value_on(context.get_source_context());
        if constexpr (std::is_same_v<K, dl::Increases>)
            return source < target;
        else if constexpr (std::is_same_v<K, dl::Decreases>)
            return target < source;
        else
            return source == target;
    }
}

template<typename Kind, typename R>
std::string kind_atom(const R& repository, std::uint32_t index)
{
    const auto feature = repository[zub::Index<Kind>(index)].feature;
    const auto& symbol = repository[concrete_feature_of(repository, feature)].symbol;
    return fmt::format("({} {})", KindWords<typename KindOf<Kind>::kind>::keyword, symbol.view());
}
}

template<typename T, typename R, typename F>
bool condition_holds(const R& repository, std::size_t position, std::uint32_t index, const TransitionContext<F, T>& context)
{
    return detail::visit_kind_at<bool>(ConditionKinds<F, DlTag> {},
                                       position,
                                       [&]<typename Kind>() { return detail::kind_holds<Kind>(repository, index, context); });
}

template<typename T, typename R, typename F>
bool effect_holds(const R& repository, std::size_t position, std::uint32_t index, const TransitionContext<F, T>& context)
{
    return detail::visit_kind_at<bool>(EffectKinds<F, DlTag> {}, position, [&]<typename Kind>() { return detail::kind_holds<Kind>(repository, index, context); });
}

template<typename F, typename R>
std::string condition_atom(const R& repository, std::size_t position, std::uint32_t index)
{
    return detail::visit_kind_at<std::string>(ConditionKinds<F, DlTag> {}, position, [&]<typename Kind>() { return detail::kind_atom<Kind>(repository, index); });
}

template<typename F, typename R>
std::string effect_atom(const R& repository, std::size_t position, std::uint32_t index)
{
    return detail::visit_kind_at<std::string>(EffectKinds<F, DlTag> {}, position, [&]<typename Kind>() { return detail::kind_atom<Kind>(repository, index); });
}

}
