#pragma once

// The work behind the search components: grounding, axiom evaluation and
// applicable actions, each in a ground and a lifted form.

#include "core/task_layer.hpp"

#include "qel/tags.hpp"

#include <type_traits>
#include <vector>

namespace qel::core
{
/// Relaxed reachability from the initial state (deletes and numbers ignored):
/// every action and axiom instance whose positive conditions can become true.
void ground(TaskLayer& layer);

/// Completes `state.derived_atoms` from the ground axioms, stratum by stratum.
void evaluate_axioms_ground(const TaskLayer& layer, planning::StateData& state);

/// The same by matching the axiom schemas against the state.
void evaluate_axioms_lifted(TaskLayer& layer, planning::StateData& state);

/// Ground actions of the ground task applicable in the state.
std::vector<std::uint32_t> applicable_actions_ground(const TaskLayer& layer, const planning::StateData& state);

/// Ground actions found by matching the action schemas against the state.
std::vector<std::uint32_t> applicable_actions_lifted(TaskLayer& layer, const planning::StateData& state);

/// The applicable actions by the task's kind: `applicable_actions_ground` or
/// `applicable_actions_lifted`.
template<typename T>
std::vector<std::uint32_t> applicable_actions(TaskLayer& layer, const planning::StateData& state)
{
    if constexpr (std::is_same_v<T, GroundTag>)
        return applicable_actions_ground(layer, state);
    else
        return applicable_actions_lifted(layer, state);
}

/// Replaces `state.derived_atoms` by the atoms the axioms derive, by the
/// task's kind: `evaluate_axioms_ground` or `evaluate_axioms_lifted`.
template<typename T>
void evaluate_axioms(TaskLayer& layer, planning::StateData& state)
{
    state.derived_atoms = planning::Bitset();
    if constexpr (std::is_same_v<T, GroundTag>)
        evaluate_axioms_ground(layer, state);
    else
        evaluate_axioms_lifted(layer, state);
}
}
