#pragma once

#include "core/ground_model.hpp"
#include "qel/planning/state_data.hpp"

#include <cstdint>
#include <vector>

namespace qel::core
{
class TaskLayer;

/// Finds the ground actions whose precondition may hold in a state without
/// testing them all: each action watches one positive fluent atom of its
/// precondition (the one the fewest actions need) and is only tested when that
/// atom is true. Actions without such an atom are tested always.
class ApplicabilityIndex
{
public:
    ApplicabilityIndex() = default;
    /// `actions` are ground action numbers; results keep their order.
    ApplicabilityIndex(const TaskLayer& layer, const std::vector<std::uint32_t>& actions);

    /// The actions applicable in the state, in the order given at construction.
    std::vector<std::uint32_t> applicable_actions(const TaskLayer& layer, const planning::StateData& state) const;

private:
    std::vector<std::uint32_t> m_actions;
    std::vector<std::vector<std::uint32_t>> m_watchers;  ///< positions in m_actions, by fluent atom
    std::vector<std::uint32_t> m_unwatched;              ///< positions in m_actions
};
}
