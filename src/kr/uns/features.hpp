#pragma once

// The Uns family's boolean features: the policy feature templates over the
// Uns constructor repository, whose expressions are Uns boolean constructors.
// What classifiers use of them (value on a state, symbol, complexity, text
// form at the stream's level) is compiled once into the core library:
// evaluation_ground.cpp, evaluation_lifted.cpp, texts.cpp.

#include "kr/dl/semantics/evaluation_context.hpp"
#include "kr/ps/operations.hpp"
#include "kr/ps/repository.hpp"
#include "qel/tags.hpp"

#include <cstdint>
#include <ostream>
#include <string>

namespace talvo::kr::uns
{

/// The Uns policy repository.
using Repository = ps::Repository<UnsFamilyTag>;
using ConcreteBooleanFeature = ps::ConcreteFeature<UnsFamilyTag, DlTag, ps::dl::BooleanFeature>;
using ConcreteFeatureIndex = zub::Index<ConcreteBooleanFeature>;
template<typename T>
using EvaluationContext = kr::dl::semantics::EvaluationContext<UnsFamilyTag, T>;

}

namespace talvo::kr::ps
{

extern template bool feature_value(const uns::Repository&, uns::ConcreteFeatureIndex, const uns::EvaluationContext<qel::GroundTag>&);
extern template bool feature_value(const uns::Repository&, uns::ConcreteFeatureIndex, const uns::EvaluationContext<qel::LiftedTag>&);
extern template void print_feature(std::ostream&, const uns::Repository&, uns::ConcreteFeatureIndex);
extern template std::uint64_t feature_complexity(const uns::Repository&, uns::ConcreteFeatureIndex);
extern template std::string feature_text(const uns::Repository&, uns::ConcreteFeatureIndex);

}
