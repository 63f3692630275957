// The Base family's feature values on ground states, compiled once.
#include "kr/ps/feature_engine.hpp"

namespace talvo::kr::ps
{

template bool feature_value(const base::Repository&, base::ConcreteFeatureIndex<dl::BooleanFeature>, const base::SingleStateContext<qel::GroundTag>&);
template std::uint32_t feature_value(const base::Repository&, base::ConcreteFeatureIndex<dl::NumericalFeature>, const base::SingleStateContext<qel::GroundTag>&);

}
