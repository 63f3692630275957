// The Uns boolean feature values on lifted states, compiled once.
#include "kr/dl/uns/evaluate.hpp"
#include "kr/ps/feature_engine.hpp"
#include "kr/uns/features.hpp"

namespace talvo::kr::ps
{

template bool feature_value(const uns::Repository&, uns::ConcreteFeatureIndex, const uns::EvaluationContext<qel::LiftedTag>&);

}
