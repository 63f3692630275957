#pragma once

// The policy features of every family: the concrete feature names a
// description-logic constructor under a symbol; the feature handle, through
// which conditions, effects and sketches refer to it, holds a one-alternative
// variant naming its concrete feature.

#include "kr/dl/category_tags.hpp"
#include "kr/dl/constructors.hpp"
#include "kr/ps/policy_types.hpp"
#include "kr/ps/records.hpp"

#include <cstdint>
#include <type_traits>

namespace talvo::kr::ps
{

/// The constructor category a feature kind names: booleans and numericals for
/// the `dl::BooleanFeature` and `dl::NumericalFeature` kinds; the Ext
/// family's concept and role features name their own categories.
template<typename X>
struct FeatureCategoryOf
{
    using type = X;
};
template<>
struct FeatureCategoryOf<dl::BooleanFeature>
{
    using type = kr::dl::BooleanTag;
};
template<>
struct FeatureCategoryOf<dl::NumericalFeature>
{
    using type = kr::dl::NumericalTag;
};
template<typename X>
using FeatureCategory = typename FeatureCategoryOf<X>::type;

/// The value of a boolean feature on a state is a truth value, that of a
/// numerical feature an unsigned 32-bit count (0xFFFFFFFF: infinite).
template<typename X>
using FeatureValue = std::conditional_t<std::is_same_v<X, dl::BooleanFeature>, bool, std::uint32_t>;

/// "boolean", "numerical": the keyword of a feature kind's text form.
template<typename X>
inline constexpr const char* feature_keyword_v = std::is_same_v<X, dl::BooleanFeature> ? "boolean" : "numerical";

}

namespace zub
{

template<typename F, typename X>
struct Data<talvo::kr::ps::Feature<F, X>>
    : talvo::kr::ps::VariantRecord<talvo::kr::ps::Feature<F, X>, TypeList<talvo::kr::ps::ConcreteFeature<F, talvo::kr::DlTag, X>>>
{
};

template<typename F, typename X>
struct Data<talvo::kr::ps::ConcreteFeature<F, talvo::kr::DlTag, X>>
    : talvo::kr::ps::NamedConstructorRecord<talvo::kr::ps::ConcreteFeature<F, talvo::kr::DlTag, X>,
                                            talvo::kr::dl::Constructor<F, talvo::kr::ps::FeatureCategory<X>>>
{
};

}
