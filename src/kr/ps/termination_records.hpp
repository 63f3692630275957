#pragma once

// The termination records that every policy family shares.

#include "kr/ps/policy_types.hpp"
#include "kr/ps/repository.hpp"

#include <vector>

namespace talvo::kr::ps::dl
{

/// What the sieve found in one strongly connected component: the features
/// whose change it used to cut the component's cycles.
template<typename F, typename R>
struct SccStructuralTerminationResult
{
    std::vector<PolicyView<Feature<F, BooleanFeature>, R>> booleans;
    std::vector<PolicyView<Feature<F, NumericalFeature>, R>> numericals;
};

}
