#pragma once

namespace talvo::datasets
{

/// How an annotation measures goal distances: one per action, or the action's cost.
enum class StateGraphCostMode : int
{
    UNIT_COST = 0,
    ACTION_COST = 1,
};

/// When two states of an equivalence graph are the same vertex: only when they
/// are identical, or when their graphs are isomorphic.
enum class EquivalencePolicyMode : int
{
    IDENTITY = 0,
    GI = 1,
};

}
