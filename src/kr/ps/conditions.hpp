#pragma once

// The conditions and effects of every family. A concrete condition or effect
// names a feature handle; its kind (a kind tag K over a feature kind X) is
// its table, not a field. A concrete variant holds one of the family's
// condition (effect) kinds, in the order of `ConditionKinds` (`EffectKinds`);
// the condition (effect) variant, which rules hold, holds a concrete variant.

#include "foundation/type_list.hpp"
#include "kr/ps/features.hpp"
#include "kr/ps/policy_types.hpp"
#include "kr/ps/records.hpp"

#include <cstddef>
#include <string_view>

namespace talvo::kr::ps
{

/// The keyword of a condition or effect kind in its atom "(<keyword> <symbol>)"
/// and the word that begins its Python class names.
template<typename K>
struct KindWords;
template<>
struct KindWords<dl::Positive>
{
    static constexpr std::string_view keyword = "positive", name = "Positive";
};
template<>
struct KindWords<dl::Negative>
{
    static constexpr std::string_view keyword = "negative", name = "Negative";
};
template<>
struct KindWords<dl::EqualZero>
{
    static constexpr std::string_view keyword = "equal_zero", name = "EqualZero";
};
template<>
struct KindWords<dl::GreaterZero>
{
    static constexpr std::string_view keyword = "greater_zero", name = "GreaterZero";
};
template<>
struct KindWords<dl::Unchanged>
{
    static constexpr std::string_view keyword = "unchanged", name = "Unchanged";
};
template<>
struct KindWords<dl::Increases>
{
    static constexpr std::string_view keyword = "increases", name = "Increases";
};
template<>
struct KindWords<dl::Decreases>
{
    static constexpr std::string_view keyword = "decreases", name = "Decreases";
};

/// The feature kind and the kind tag of a concrete condition or effect.
template<typename T>
struct KindOf;
template<typename F, typename D, typename X, typename K>
struct KindOf<ConcreteCondition<F, D, X, K>>
{
    using family = F;
    using feature = X;
    using kind = K;
    using kinds = ConditionKinds<F, D>;
};
template<typename F, typename D, typename X, typename K>
struct KindOf<ConcreteEffect<F, D, X, K>>
{
    using family = F;
    using feature = X;
    using kind = K;
    using kinds = EffectKinds<F, D>;
};

/// The position of a condition or effect kind in its concrete variant.
template<typename T>
inline constexpr std::size_t kind_position_v = zub::type_list_position_v<T, typename KindOf<T>::kinds>;

}

namespace zub
{

template<typename F, typename D, typename X, typename K>
struct Data<talvo::kr::ps::ConcreteCondition<F, D, X, K>>
    : talvo::kr::ps::FeatureReferenceRecord<talvo::kr::ps::ConcreteCondition<F, D, X, K>, talvo::kr::ps::Feature<F, X>>
{
};

template<typename F, typename D, typename X, typename K>
struct Data<talvo::kr::ps::ConcreteEffect<F, D, X, K>>
    : talvo::kr::ps::FeatureReferenceRecord<talvo::kr::ps::ConcreteEffect<F, D, X, K>, talvo::kr::ps::Feature<F, X>>
{
};

template<typename F, typename D>
struct Data<talvo::kr::ps::ConcreteConditionVariant<F, D>>
    : talvo::kr::ps::VariantRecord<talvo::kr::ps::ConcreteConditionVariant<F, D>, talvo::kr::ps::ConditionKinds<F, D>>
{
};

template<typename F, typename D>
struct Data<talvo::kr::ps::ConcreteEffectVariant<F, D>>
    : talvo::kr::ps::VariantRecord<talvo::kr::ps::ConcreteEffectVariant<F, D>, talvo::kr::ps::EffectKinds<F, D>>
{
};

template<typename F>
struct Data<talvo::kr::ps::ConditionVariant<F>>
    : talvo::kr::ps::VariantRecord<talvo::kr::ps::ConditionVariant<F>, TypeList<talvo::kr::ps::ConcreteConditionVariant<F, talvo::kr::DlTag>>>
{
};

template<typename F>
struct Data<talvo::kr::ps::EffectVariant<F>>
    : talvo::kr::ps::VariantRecord<talvo::kr::ps::EffectVariant<F>, TypeList<talvo::kr::ps::ConcreteEffectVariant<F, talvo::kr::DlTag>>>
{
};

}
