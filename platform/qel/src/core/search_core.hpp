#pragma once

// The work behind the search components: grounding, axiom evaluation and
// applicable actions, each in a ground and a lifted form.

#include "core/evaluate.hpp"
#include "core/task_layer.hpp"
#include "foundation/stop_poll.hpp"

#include "qel/tags.hpp"

#include <type_traits>
#include <vector>

namespace qel::core
{
/// The task's grounding; throws std::logic_error where it was never grounded.
const Grounding& grounding_of(const TaskLayer& layer);

/// Sets `words` to the words of the atom set, with zero words past them up to
/// `num_words` words at least.
void padded_words(const planning::Bitset& atoms, std::size_t num_words, std::vector<std::uint64_t>& words);

/// Buffers of one thread's ground successor generation.
struct GroundScratch
{
    std::vector<std::uint64_t> fluent;   ///< the state's fluent words, `Grounding::num_fluent_words()` at least
    std::vector<std::uint64_t> derived;  ///< its derived words, as many as the compiled actions read
    std::vector<std::uint32_t> stack;
    std::vector<std::uint32_t> positions;
    FlatAxioms::Scratch axioms;
};

/// Sets `scratch.positions` to the positions in `grounding.actions` of the
/// actions applicable in the state whose words `scratch` holds, ascending.
/// `state()` gives the state's contents, which only actions with numeric
/// parts read.
template<typename GetState>
void applicable_positions(const TaskLayer& layer, const Grounding& grounding, GroundScratch& scratch, GetState&& state)
{
    scratch.positions.clear();
    const auto* fluent = scratch.fluent.data();
    const auto* derived = scratch.derived.data();
    const auto& actions = grounding.flat_actions;
    grounding.applicability.select(fluent,
                                   scratch.stack,
                                   [&](std::uint32_t position)
                                   {
                                       const auto& action = actions[position];
                                       if (actions.precondition_holds(action, fluent, derived)
                                           && (!action.general || is_applicable(layer, layer.action(action.action), state())))
                                           scratch.positions.push_back(position);
                                   });
    ApplicabilityIndex::sort_ascending(scratch.positions);
}

/// Relaxed reachability from the initial state (deletes and numbers ignored):
/// every action and axiom instance whose positive conditions can become true.
/// Grows the task inside `TaskLayer::grow`; grounding again does nothing.
/// `stop` runs at safe points, about every `zub::StopPoll::interval`, with
/// no lock of the task held: what it throws ends the grounding and passes
/// on, with the task ungrounded and consistent (it may hold actions, axioms
/// and atoms that grounding instantiated, as a lifted search leaves them),
/// and grounding it again gives what grounding a fresh task gives. The same
/// holds where an allocation fails anywhere in it (std::bad_alloc, or
/// std::length_error of a full table). A check that grounds the same task
/// itself ends this grounding with that result.
void ground(TaskLayer& layer, const zub::StopCheck& stop = {});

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
