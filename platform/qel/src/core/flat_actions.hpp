#pragma once

#include "core/word_tests.hpp"
#include "qel/planning/bitset.hpp"

#include <cstdint>
#include <vector>

namespace qel::core
{
class TaskLayer;

/// Ground actions as tests and masks over the fluent and derived words of a
/// state. A compiled action tests only what the caller's selection has not
/// decided; its conditional effects drop the condition atoms its precondition
/// decides and are left out where the precondition contradicts them. Actions
/// with numeric parts or a cost that depends on the state are marked
/// `general`: the general evaluation (`is_applicable`, `apply_into`) decides
/// and applies them, and their masks only bound the words they write.
class FlatActions
{
public:
    /// What the caller's selection of candidate actions establishes.
    enum class Decided : std::uint8_t
    {
        POSITIVE_FLUENT,  ///< the positive fluent atoms of the precondition
        ATOMS,            ///< every atom of the precondition, either polarity
    };

    /// The atoms that can hold in some reachable state, by kind. An effect
    /// whose condition needs another atom never fires and is left out; a
    /// condition's literal that wants another atom false is dropped.
    struct Reachable
    {
        const planning::Bitset& fluent;
        const planning::Bitset& derived;
    };

    struct Effect
    {
        FlatCondition condition;
        std::uint32_t first_mask = 0;  ///< deletes, then adds
        std::uint32_t num_deletes = 0;
        std::uint32_t num_adds = 0;
    };

    struct Action
    {
        std::uint32_t action = 0;  ///< ground action number
        FlatCondition precondition;
        std::uint32_t first_mask = 0;  ///< unconditional deletes, then adds
        std::uint32_t num_deletes = 0;
        std::uint32_t num_adds = 0;
        std::uint32_t first_effect = 0;  ///< conditional effects
        std::uint32_t num_effects = 0;
        double cost = 0.0;  ///< where not `general`
        bool general = false;
    };

    /// Compiles ground action number `action`; returns its position.
    /// `reachable` may be null: every atom may hold.
    std::uint32_t add(const TaskLayer& layer, std::uint32_t action, Decided decided, const Reachable* reachable);

    std::uint32_t size() const { return static_cast<std::uint32_t>(m_actions.size()); }
    const Action& operator[](std::uint32_t position) const { return m_actions[position]; }

    /// Words past any word a test or mask names, of fluent and of derived atoms.
    std::uint32_t num_fluent_words() const { return m_num_fluent_words; }
    std::uint32_t num_derived_words() const { return m_num_derived_words; }
    /// Fluent function terms past any that a general action writes.
    std::uint32_t num_values() const { return m_num_values; }
    bool has_general() const { return m_has_general; }

    /// Whether the undecided part of the precondition holds; the words must
    /// span `num_fluent_words()` and `num_derived_words()`.
    bool precondition_holds(const Action& action, const std::uint64_t* fluent, const std::uint64_t* derived) const
    {
        return holds(action.precondition, m_tests, fluent, derived);
    }

    /// Writes the successor's fluent words into `successor`, which holds a
    /// copy of `fluent` on entry: the deletes of the effects that fire in the
    /// source state, then their adds. `adds` is scratch.
    void apply(const Action& action, const std::uint64_t* fluent, const std::uint64_t* derived, std::uint64_t* successor, std::vector<const Effect*>& adds) const
    {
        const auto* masks = m_masks.data();
        clear_masks(masks + action.first_mask, action.num_deletes, successor);
        adds.clear();
        for (auto i = action.first_effect; i != action.first_effect + action.num_effects; ++i)
        {
            const auto& effect = m_effects[i];
            if (!holds(effect.condition, m_tests, fluent, derived))
                continue;
            clear_masks(masks + effect.first_mask, effect.num_deletes, successor);
            adds.push_back(&effect);
        }
        set_masks(masks + action.first_mask + action.num_deletes, action.num_adds, successor);
        for (const auto* effect : adds)
            set_masks(masks + effect->first_mask + effect->num_deletes, effect->num_adds, successor);
    }

private:
    std::vector<Action> m_actions;
    std::vector<Effect> m_effects;
    std::vector<WordTest> m_tests;
    std::vector<WordMask> m_masks;
    std::uint32_t m_num_fluent_words = 0;
    std::uint32_t m_num_derived_words = 0;
    std::uint32_t m_num_values = 0;
    bool m_has_general = false;
};
}
