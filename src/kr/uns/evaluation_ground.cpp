// The Uns boolean feature values and classification on ground states,
// compiled once.
#include "kr/dl/uns/evaluation/evaluate.hpp"
#include "kr/ps/feature_engine.hpp"
#include "kr/uns/classification.hpp"

namespace talvo::kr::ps
{

template bool feature_value(const uns::Repository&, uns::ConcreteFeatureIndex, const uns::EvaluationContext<qel::GroundTag>&);

}

namespace talvo::kr::uns
{

template bool classify(const Repository&, zub::Index<Classifier>, const EvaluationContext<qel::GroundTag>&);

}
