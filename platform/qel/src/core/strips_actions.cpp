/*
 * Compiles ground actions into bit masks over the words of the fluent atoms, for actions whose
 * cost and effects are the same in every state. It is all or nothing: one action that does not fit
 * makes `compile` return nothing. Each action that passes `fixed_cost` and `is_strips` appends its
 * masks to one shared array and keeps a record of where they lie. An applicability index over the
 * positive preconditions is built last.
 */
#include "core/strips_actions.hpp"

#include "core/evaluate.hpp"
#include "core/task_layer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qel::core
{
namespace
{
constexpr int fluent = static_cast<int>(PredicateKind::FLUENT);
constexpr int derived = static_cast<int>(PredicateKind::DERIVED);

/// The action's cost when it is the same in every state and the action is
/// applicable wherever its precondition holds; nothing otherwise (the
/// general evaluation then decides, and reports a negative cost).
std::optional<double> fixed_cost(const TaskLayer& layer, const GroundAction& action)
{
    double cost = layer.has_unit_cost() ? 1.0 : 0.0;
    for (const auto& effect : action.effects)
    {
        if (!effect.auxiliary_effect)
            continue;
        // Must come before the evaluation below, which uses an empty state and so is meaningful
        // only for a value that reads none.
        if (!is_constant(effect.auxiliary_effect->value))
            return std::nullopt;
        const auto increase = evaluate(layer, effect.auxiliary_effect->value, planning::StateData {});
        // NaN is refused under either cost rule, a negative increase only where increases count.
        // Increases of 2 and 3 sum to 5, but under unit cost the result stays 1.
        if (std::isnan(increase) || (!layer.has_unit_cost() && increase < 0))
            return std::nullopt;
        if (!layer.has_unit_cost())
            cost += increase;
    }
    return cost;
}

bool is_strips(const GroundAction& action)
{
    const auto& precondition = action.precondition;
    if (!precondition.positive[derived].empty() || !precondition.negative[derived].empty() || !precondition.numeric_constraints.empty())
        return false;
    // An action without effects passes, as `all_of` holds for an empty range.
    return std::ranges::all_of(action.effects,
                               [](const GroundConditionalEffect& effect) { return reads_no_state(effect.condition) && effect.numeric_effects.empty(); });
}
}

std::optional<StripsActions> StripsActions::compile(const TaskLayer& layer, const std::vector<std::uint32_t>& actions)
{
    StripsActions result;
    // Atoms by word, in one mask per word, in word order; nothing where an
    // action needs more masks of one kind than its record counts.
    const auto append_masks = [&](const std::vector<std::uint32_t>& atoms) -> std::optional<std::uint16_t>
    {
        // Sorting brings the atoms of one word together, so that comparing with the last mask is
        // enough to merge them. Atoms 70, 3 and 65 become word 0 with bit 3 and word 1 with bits 1
        // and 6, a count of 2.
        std::vector<std::uint32_t> sorted(atoms);
        std::ranges::sort(sorted);
        std::size_t count = 0;
        for (const auto atom : sorted)
        {
            const auto word = atom / 64;
            // `count == 0` forces a new mask at the start of each list. Otherwise a list could
            // merge into the last mask of the list before it, which may share its word, and
            // `back()` would be called on an empty array for the very first atom.
            if (count == 0 || result.m_masks.back().word != word)
            {
                result.m_masks.push_back(WordMask { 0, word });
                ++count;
            }
            result.m_masks.back().mask |= std::uint64_t { 1 } << (atom % 64);
            result.m_num_words = std::max(result.m_num_words, word + 1);
        }
        if (count > std::numeric_limits<std::uint16_t>::max())
            return std::nullopt;
        return static_cast<std::uint16_t>(count);
    };
    std::vector<std::span<const std::uint32_t>> positive_atoms;
    for (const auto number : actions)
    {
        const auto& action = layer.action(number);
        const auto cost = fixed_cost(layer, action);
        if (!cost || !is_strips(action))
            return std::nullopt;
        std::vector<std::uint32_t> deletes;
        std::vector<std::uint32_t> adds;
        for (const auto& effect : action.effects)
        {
            deletes.insert(deletes.end(), effect.remove.begin(), effect.remove.end());
            adds.insert(adds.end(), effect.add.begin(), effect.add.end());
        }
        // Read before anything is appended, and the order of the four calls fixes the layout,
        // since the record holds only the start and the counts. With `first` 10 and counts 2, 1, 1
        // and 3, the negative masks start at 12, the deletes at 13 and the adds at 14.
        const auto first = static_cast<std::uint32_t>(result.m_masks.size());
        const auto num_positive = append_masks(action.precondition.positive[fluent]);
        const auto num_negative = append_masks(action.precondition.negative[fluent]);
        const auto num_deletes = append_masks(deletes);
        const auto num_adds = append_masks(adds);
        if (!num_positive || !num_negative || !num_deletes || !num_adds)
            return std::nullopt;
        result.m_actions.push_back(Action { .action = number,
                                            .first = first,
                                            .num_positive = *num_positive,
                                            .num_negative = *num_negative,
                                            .num_deletes = *num_deletes,
                                            .num_adds = *num_adds,
                                            .cost = *cost });
        // The spans view the precondition lists without copying them. Entry i belongs to
        // `m_actions[i]`, so positions in the index and in the records agree.
        positive_atoms.emplace_back(action.precondition.positive[fluent]);
    }
    result.m_index = ApplicabilityIndex(positive_atoms);
    return result;
}
}
