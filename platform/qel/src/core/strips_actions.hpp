#pragma once

#include "core/applicability_index.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qel::core
{
class TaskLayer;

/// The ground actions of a task in word-mask form, for tasks whose actions
/// are all plain STRIPS: preconditions over fluent atoms only, unconditional
/// adds and deletes, no numeric effects, and a cost known up front. Testing
/// and applying such an action is a few word operations on the fluent words
/// of a state; the result equals `is_applicable` and `apply_into`.
class StripsActions
{
public:
    /// Nothing when some action needs the general evaluation. `actions` are
    /// ground action numbers; results keep their order.
    static std::optional<StripsActions> compile(const TaskLayer& layer, const std::vector<std::uint32_t>& actions);

    /// Words any action reads or writes: fluent words past them are never touched.
    std::uint32_t num_words() const { return m_num_words; }

    /// Positions (in the order given to `compile`) of the actions applicable
    /// in the state with these fluent words, `num_words()` of them, ascending.
    void applicable_positions(std::span<const std::uint64_t> words, std::vector<std::uint32_t>& positions) const
    {
        m_index.select(words, [&](std::uint32_t position) { return holds(m_actions[position], words); }, positions);
    }

    /// Applies the action at `position` to the fluent words in place.
    void apply(std::uint32_t position, std::span<std::uint64_t> words) const
    {
        const auto& action = m_actions[position];
        const auto* mask = m_masks.data() + action.first + action.num_positive + action.num_negative;
        for (const auto* end = mask + action.num_deletes; mask != end; ++mask)
            words[mask->word] &= ~mask->mask;
        for (const auto* end = mask + action.num_adds; mask != end; ++mask)
            words[mask->word] |= mask->mask;
    }

    std::uint32_t action(std::uint32_t position) const { return m_actions[position].action; }
    double cost(std::uint32_t position) const { return m_actions[position].cost; }

private:
    struct WordMask
    {
        std::uint64_t mask;
        std::uint32_t word;
    };

    /// The masks of one action lie at `first` in `m_masks`: positive
    /// precondition, negative precondition, deletes, adds, one per word.
    struct Action
    {
        std::uint32_t action;
        std::uint32_t first;
        std::uint16_t num_positive;
        std::uint16_t num_negative;
        std::uint16_t num_deletes;
        std::uint16_t num_adds;
        double cost;
    };

    bool holds(const Action& action, std::span<const std::uint64_t> words) const
    {
        const auto* mask = m_masks.data() + action.first;
        for (const auto* end = mask + action.num_positive; mask != end; ++mask)
            if ((words[mask->word] & mask->mask) != mask->mask)
                return false;
        for (const auto* end = mask + action.num_negative; mask != end; ++mask)
            if ((words[mask->word] & mask->mask) != 0)
                return false;
        return true;
    }

    std::uint32_t m_num_words = 0;
    std::vector<Action> m_actions;
    std::vector<WordMask> m_masks;
    ApplicabilityIndex m_index;
};
}
