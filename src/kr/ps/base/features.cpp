// The Base family's feature texts and complexities, compiled once.
#include "kr/ps/feature_engine.hpp"

namespace talvo::kr::ps
{

// Explicit instantiation definitions: the bodies are emitted in this translation unit, so the
// included header must define the templates. Boolean and numerical features have distinct index
// types, so each template needs one line for either kind.
template void print_feature(std::ostream&, const base::Repository&, base::ConcreteFeatureIndex<dl::BooleanFeature>);
template void print_feature(std::ostream&, const base::Repository&, base::ConcreteFeatureIndex<dl::NumericalFeature>);
template std::uint64_t feature_complexity(const base::Repository&, base::ConcreteFeatureIndex<dl::BooleanFeature>);
template std::uint64_t feature_complexity(const base::Repository&, base::ConcreteFeatureIndex<dl::NumericalFeature>);
template std::string feature_text(const base::Repository&, base::ConcreteFeatureIndex<dl::BooleanFeature>);
template std::string feature_text(const base::Repository&, base::ConcreteFeatureIndex<dl::NumericalFeature>);

}
