#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace qel::core
{
/// Finds the actions whose positive fluent precondition atoms hold in a state
/// without testing every action: a decision tree over those atoms. Each
/// action's atoms are taken rarest first (needed by the fewest actions); a
/// node holds the actions whose atoms are all consumed there and switches,
/// one per atom that the remaining actions need next, each leading to the
/// subtree of the actions that need it. A state visits a switch's subtree only when the
/// atom is true, so the actions it reaches hold every positive atom. Actions
/// are named by their positions in the list the index was built from.
class ApplicabilityIndex
{
public:
    ApplicabilityIndex() = default;
    /// The positive fluent precondition atoms of each action, by position.
    explicit ApplicabilityIndex(std::span<const std::span<const std::uint32_t>> positive_atoms);

    /// Replaces `positions` by the positions of the actions whose positive
    /// atoms are true in the state with these fluent words (atoms beyond
    /// them false) and that `accept` takes, ascending.
    template<typename Accept>
    void select(std::span<const std::uint64_t> words, Accept&& accept, std::vector<std::uint32_t>& positions) const
    {
        positions.clear();
        if (m_nodes.empty())
            return;
        thread_local std::vector<std::uint32_t> stack;
        stack.assign(1, 0);
        while (!stack.empty())
        {
            const auto& node = m_nodes[stack.back()];
            stack.pop_back();
            for (auto i = node.first_action; i != node.end_action; ++i)
                if (accept(m_actions[i]))
                    positions.push_back(m_actions[i]);
            const auto first = m_switches.begin() + node.first_switch;
            const auto last = m_switches.begin() + node.end_switch;
            if (first == last)
                continue;
            // Few switches are tested one by one; many are looked up from
            // the true atoms in their range, when those are fewer.
            const auto first_word = first->atom / 64;
            const auto end_word = std::min<std::size_t>(words.size(), (last - 1)->atom / 64 + 1);
            std::size_t num_true = 0;
            for (auto word = first_word; word < end_word; ++word)
                num_true += static_cast<std::size_t>(std::popcount(words[word]));
            const auto num_switches = static_cast<std::size_t>(last - first);
            if (num_switches <= 8 || num_switches <= (end_word - first_word) + num_true * static_cast<std::size_t>(std::bit_width(num_switches)))
            {
                for (auto it = first; it != last; ++it)
                    if (it->atom / 64 < words.size() && ((words[it->atom / 64] >> (it->atom % 64)) & 1U))
                        stack.push_back(it->child);
                continue;
            }
            auto it = first;
            for (auto word_index = first_word; word_index < end_word && it != last; ++word_index)
                for (auto word = words[word_index]; word != 0 && it != last; word &= word - 1)
                {
                    const auto atom = static_cast<std::uint32_t>(word_index * 64 + static_cast<std::size_t>(std::countr_zero(word)));
                    it = std::lower_bound(it, last, atom, [](const Switch& entry, std::uint32_t value) { return entry.atom < value; });
                    if (it != last && it->atom == atom)
                        stack.push_back((it++)->child);
                }
        }
        sort_ascending(positions);
    }

private:
    /// The actions complete at this node and its switches, by ascending atom.
    struct Node
    {
        std::uint32_t first_action = 0;
        std::uint32_t end_action = 0;
        std::uint32_t first_switch = 0;
        std::uint32_t end_switch = 0;
    };

    /// Leads to `child` where `atom` is true.
    struct Switch
    {
        std::uint32_t atom;
        std::uint32_t child;
    };

    /// Mostly few actions are applicable at once, where insertion sort beats a general sort.
    static void sort_ascending(std::vector<std::uint32_t>& positions);

    std::vector<Node> m_nodes;
    std::vector<Switch> m_switches;        ///< grouped by the node they belong to
    std::vector<std::uint32_t> m_actions;  ///< positions, grouped by the node they complete at
};
}
