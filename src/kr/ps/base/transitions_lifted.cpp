// The Base family's feature values and tests on transitions of lifted states,
// compiled once.
#include "kr/ps/compatibility.hpp"
#include "kr/ps/feature_engine.hpp"

namespace talvo::kr::ps
{

// The return type follows the feature kind: bool for boolean features, an unsigned 32-bit number
// for numerical ones. The comparisons in kind_holds rely on this.
template bool feature_value(const base::Repository&, base::ConcreteFeatureIndex<dl::BooleanFeature>, const base::SingleStateContext<qel::LiftedTag>&);
template std::uint32_t feature_value(const base::Repository&, base::ConcreteFeatureIndex<dl::NumericalFeature>, const base::SingleStateContext<qel::LiftedTag>&);
// The context argument fixes both the family and the lifted state kind, so no template arguments
// are written out.
template bool condition_holds(const base::Repository&, std::size_t, std::uint32_t, const base::TransitionContext<qel::LiftedTag>&);
template bool effect_holds(const base::Repository&, std::size_t, std::uint32_t, const base::TransitionContext<qel::LiftedTag>&);
template bool rule_holds(const base::Repository&, zub::Index<Rule<BaseFamilyTag>>, const base::TransitionContext<qel::LiftedTag>&);
template bool sketch_holds(const base::Repository&, zub::Index<base::Sketch>, const base::TransitionContext<qel::LiftedTag>&);

}
