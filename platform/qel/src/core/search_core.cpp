#include "core/search_core.hpp"

#include "core/evaluate.hpp"
#include "core/lifted_matching.hpp"

#include <algorithm>
#include <span>
#include <stdexcept>

namespace qel::core
{
namespace
{
const Grounding& grounding_of(const TaskLayer& layer)
{
    if (!layer.grounding())
        throw std::logic_error("the task has not been grounded");
    return *layer.grounding();
}
}

void evaluate_axioms_ground(const TaskLayer& layer, planning::StateData& state)
{
    for (const auto& stratum : grounding_of(layer).axioms_by_stratum)
    {
        bool changed = true;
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

void evaluate_axioms_lifted(TaskLayer& layer, planning::StateData& state)
{
    layer.lifted_matcher().evaluate_axioms(layer, state);
    layer.publish();
}

std::vector<std::uint32_t> applicable_actions_ground(const TaskLayer& layer, const planning::StateData& state)
{
    const auto& grounding = grounding_of(layer);
    // Buffers reused by every call of the thread.
    thread_local std::vector<std::uint32_t> positions;
    if (grounding.strips)
    {
        // The word-mask form reads all the words its actions touch.
        thread_local std::vector<std::uint64_t> words;
        const auto& state_words = state.fluent_atoms.get_words();
        words.assign(grounding.strips->num_words(), 0);
        std::copy_n(state_words.begin(), std::min(state_words.size(), words.size()), words.begin());
        grounding.strips->applicable_positions(words, positions);
    }
    else
    {
        grounding.applicability.select(
            state.fluent_atoms.get_words(),
            [&](std::uint32_t position) { return is_applicable(layer, layer.action(grounding.actions[position]), state); },
            positions);
    }
    std::vector<std::uint32_t> result;
    result.reserve(positions.size());
    for (const auto position : positions)
        result.push_back(grounding.actions[position]);
    return result;
}

std::vector<std::uint32_t> applicable_actions_lifted(TaskLayer& layer, const planning::StateData& state)
{
    auto result = layer.lifted_matcher().applicable_actions(layer, state);
    layer.publish();
    return result;
}
}
