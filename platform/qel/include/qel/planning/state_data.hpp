#pragma once

#include "qel/planning/bitset.hpp"

#include <vector>

namespace qel::planning
{
/// The contents of one state: the true fluent atoms (one binary FDR variable
/// each, so the same numbers), the true derived atoms and the fluent function
/// values by ground function term, NaN where undefined.
struct StateData
{
    Bitset fluent_atoms;
    Bitset derived_atoms;
    std::vector<double> fluent_values;
};

/// The state contents handed to condition tests along with a state.
template<typename T>
struct UnpackedState : StateData
{
};
}
