#pragma once

// The native operations on policy records that the bindings, the rules and
// the sketches call: feature values, texts and complexities. Written once over
// the repository type R and the record types; the Base family's are compiled
// once into the core library (src/kr/ps/base/).

#include "kr/dl/semantics/evaluation_context.hpp"
#include "kr/ps/repository.hpp"
#include "kr/ps/view_text.hpp"
#include "qel/tags.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace talvo::kr::ps
{

template<typename F, typename X>
using ConcreteFeatureIndex = zub::Index<ConcreteFeature<F, DlTag, X>>;

/// The concrete feature that a feature handle holds; std::runtime_error
/// "variant::apply: no value" for an empty one.
template<typename R, typename F, typename X>
ConcreteFeatureIndex<F, X> concrete_feature_of(const R& repository, zub::Index<Feature<F, X>> feature)
{
    return repository[feature].variant.apply([](auto concrete) { return concrete; });
}

/// The value of the concrete feature on the context's state: its constructor
/// evaluated in the constructor repository that `repository` holds, the
/// denotation interned in the context's denotation repository. Nothing is
/// cached. Failed look-ups raise std::out_of_range.
template<typename T, typename R, typename F, typename X>
FeatureValue<X> feature_value(const R& repository, ConcreteFeatureIndex<F, X> feature, const kr::dl::semantics::EvaluationContext<F, T>& context);

/// The same through a feature handle.
template<typename T, typename R, typename F, typename X>
FeatureValue<X> feature_value(const R& repository, zub::Index<Feature<F, X>> feature, const kr::dl::semantics::EvaluationContext<F, T>& context)
{
    return feature_value(repository, concrete_feature_of(repository, feature), context);
}

/// The feature form: its head "(:boolean" or "(:numerical" at the current
/// position, the symbol and expression lines one level deeper, and the
/// closing ")" at the stream's level, without a newline. The stream's level is
/// restored whatever happens.
template<typename R, typename F, typename X>
void print_feature(std::ostream& out, const R& repository, ConcreteFeatureIndex<F, X> feature);

/// The syntactic complexity of the concrete feature's constructor.
template<typename R, typename F, typename X>
std::uint64_t feature_complexity(const R& repository, ConcreteFeatureIndex<F, X> feature);

/// The feature form printed at level 0.
template<typename R, typename F, typename X>
std::string feature_text(const R& repository, ConcreteFeatureIndex<F, X> feature);

namespace base
{
using Repository = ps::Repository<BaseFamilyTag>;
template<typename X>
using ConcreteFeatureIndex = ps::ConcreteFeatureIndex<BaseFamilyTag, X>;
template<typename T>
using SingleStateContext = kr::dl::semantics::EvaluationContext<BaseFamilyTag, T>;
}

// The Base family's, compiled once.
extern template bool feature_value(const base::Repository&, base::ConcreteFeatureIndex<dl::BooleanFeature>, const base::SingleStateContext<qel::GroundTag>&);
extern template std::uint32_t feature_value(const base::Repository&, base::ConcreteFeatureIndex<dl::NumericalFeature>, const base::SingleStateContext<qel::GroundTag>&);
extern template bool feature_value(const base::Repository&, base::ConcreteFeatureIndex<dl::BooleanFeature>, const base::SingleStateContext<qel::LiftedTag>&);
extern template std::uint32_t feature_value(const base::Repository&, base::ConcreteFeatureIndex<dl::NumericalFeature>, const base::SingleStateContext<qel::LiftedTag>&);
extern template void print_feature(std::ostream&, const base::Repository&, base::ConcreteFeatureIndex<dl::BooleanFeature>);
extern template void print_feature(std::ostream&, const base::Repository&, base::ConcreteFeatureIndex<dl::NumericalFeature>);
extern template std::uint64_t feature_complexity(const base::Repository&, base::ConcreteFeatureIndex<dl::BooleanFeature>);
extern template std::uint64_t feature_complexity(const base::Repository&, base::ConcreteFeatureIndex<dl::NumericalFeature>);
extern template std::string feature_text(const base::Repository&, base::ConcreteFeatureIndex<dl::BooleanFeature>);
extern template std::string feature_text(const base::Repository&, base::ConcreteFeatureIndex<dl::NumericalFeature>);

}

namespace talvo::kr::ps
{
namespace ext
{
using Repository = ps::Repository<ExtFamilyTag>;
template<typename X>
using ConcreteFeatureIndex = ps::ConcreteFeatureIndex<ExtFamilyTag, X>;
}
}

/// The Ext family's feature texts and complexities of the kind X, compiled once
/// (`Extern`: `extern`).
#define TALVO_KR_PS_EXT_FEATURE_OPERATIONS(Extern, X)                                                                                             \
    Extern template void talvo::kr::ps::print_feature(std::ostream&, const talvo::kr::ps::ext::Repository&, talvo::kr::ps::ext::ConcreteFeatureIndex<X>); \
    Extern template std::uint64_t talvo::kr::ps::feature_complexity(const talvo::kr::ps::ext::Repository&, talvo::kr::ps::ext::ConcreteFeatureIndex<X>);  \
    Extern template std::string talvo::kr::ps::feature_text(const talvo::kr::ps::ext::Repository&, talvo::kr::ps::ext::ConcreteFeatureIndex<X>);

TALVO_KR_PS_EXT_FEATURE_OPERATIONS(extern, talvo::kr::dl::ConceptTag)
TALVO_KR_PS_EXT_FEATURE_OPERATIONS(extern, talvo::kr::dl::RoleTag)
TALVO_KR_PS_EXT_FEATURE_OPERATIONS(extern, talvo::kr::ps::dl::BooleanFeature)
TALVO_KR_PS_EXT_FEATURE_OPERATIONS(extern, talvo::kr::ps::dl::NumericalFeature)

namespace talvo::kr::ps
{

/// The text forms of policy records, as their views print.
template<typename R, typename F, typename X>
std::string text_of(const R& repository, ConcreteFeatureIndex<F, X> feature)
{
    return feature_text(repository, feature);
}

/// A feature prints as its concrete feature.
template<typename R, typename F, typename X>
std::string text_of(const R& repository, zub::Index<Feature<F, X>> feature)
{
    return feature_text(repository, concrete_feature_of(repository, feature));
}

}
