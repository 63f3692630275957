/*
 * Evaluates axioms and finds applicable actions, either from the tables of the layer's grounding
 * or through a matcher leased from the layer. The ground forms first copy the state's atom words
 * into per-thread buffers, padded to the width the compiled tables read, and throw where the task
 * has no grounding. The lifted forms need no grounding and hand the whole work to the matcher.
 */
#include "core/search_core.hpp"

#include "core/evaluate.hpp"
#include "core/lifted_matching.hpp"

#include <algorithm>
#include <span>
#include <stdexcept>

namespace qel::core
{
const Grounding& grounding_of(const TaskLayer& layer)
{
    if (!layer.grounding())
        throw std::logic_error("the task has not been grounded");
    return *layer.grounding();
}

void padded_words(const planning::Bitset& atoms, std::size_t num_words, std::vector<std::uint64_t>& words)
{
    const auto& source = atoms.get_words();
    // Never shortens the set: 2 source words with `num_words` 4 give 4 words, the last two zero,
    // while 5 source words stay 5. `assign` also overwrites whatever an earlier call left in the
    // buffer.
    words.assign(std::max(num_words, source.size()), 0);
    std::ranges::copy(source, words.begin());
}

void evaluate_axioms_ground(const TaskLayer& layer, planning::StateData& state)
{
    const auto& grounding = grounding_of(layer);
    if (grounding.flat_axioms)
    {
        const auto& axioms = *grounding.flat_axioms;
        thread_local GroundScratch scratch;
        padded_words(state.fluent_atoms, axioms.num_fluent_words(), scratch.fluent);
        // Starts from zero words, so derived atoms already in the state do not feed this
        // evaluation.
        scratch.derived.assign(axioms.num_derived_words(), 0);
        axioms.evaluate(scratch.fluent.data(), scratch.derived.data(), scratch.axioms);
        state.derived_atoms.assign(scratch.derived);
        return;
    }
    for (const auto& stratum : grounding.axioms_by_stratum)
    {
        bool changed = true;
        // One axiom's head may satisfy the body of another that comes earlier in the stratum, so
        // passes repeat until one adds nothing. This ends because atoms are only ever set. A later
        // stratum starts once this one is complete, which its negative conditions rely on.
        while (changed)
        {
            changed = false;
            for (const auto index : stratum)
            {
                const auto& axiom = layer.ground_axiom(index);
                if (!state.derived_atoms.test(axiom.head) && condition_holds(layer, axiom.body, state, false))
                {
                    state.derived_atoms.set(axiom.head);
                    changed = true;
                }
            }
        }
    }
}

void evaluate_axioms_lifted(TaskLayer& layer, planning::StateData& state) { layer.lease_lifted_matcher()->evaluate_axioms(layer, state); }

std::vector<std::uint32_t> applicable_actions_ground(const TaskLayer& layer, const planning::StateData& state)
{
    const auto& grounding = grounding_of(layer);
    // Buffers reused by every call of the thread.
    thread_local GroundScratch scratch;
    padded_words(state.fluent_atoms, grounding.num_fluent_words(), scratch.fluent);
    padded_words(state.derived_atoms, grounding.flat_actions.num_derived_words(), scratch.derived);
    // The explicit reference return type matters: without it the lambda would return a copy of the
    // state on each call.
    applicable_positions(layer, grounding, scratch, [&]() -> const planning::StateData& { return state; });
    std::vector<std::uint32_t> result;
    result.reserve(scratch.positions.size());
    // Positions are ascending, so the result follows the order of `grounding.actions`; each
    // position is translated to the action's number in the layer.
    for (const auto position : scratch.positions)
        result.push_back(grounding.actions[position]);
    return result;
}

std::vector<std::uint32_t> applicable_actions_lifted(TaskLayer& layer, const planning::StateData& state)
{
    return layer.lease_lifted_matcher()->applicable_actions(layer, state);
}
}
