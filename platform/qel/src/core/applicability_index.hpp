#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qel::core
{
/// Finds the actions whose precondition may hold in a state without testing
/// them all: each action watches one positive fluent atom of its precondition
/// (the one the fewest actions need) and is only a candidate when that atom is
/// true. Actions without such an atom are candidates always. Actions are named
/// by their positions in the list the index was built from.
class ApplicabilityIndex
{
public:
    ApplicabilityIndex() = default;
    /// The positive fluent precondition atoms of each action, by position.
    explicit ApplicabilityIndex(std::span<const std::span<const std::uint32_t>> positive_atoms);

    /// Replaces `positions` by the positions of the candidates in the state
    /// with these fluent words that `accept` takes, ascending.
    template<typename Accept>
    void select(std::span<const std::uint64_t> words, Accept&& accept, std::vector<std::uint32_t>& positions) const
    {
        positions.clear();
        // Every action has at most one watched atom: candidates are distinct.
        for (const auto position : m_unwatched)
            if (accept(position))
                positions.push_back(position);
        const auto num_watched_atoms = m_watcher_offsets.size() - 1;
        const auto num_watched_words = std::min<std::size_t>(words.size(), (num_watched_atoms + 63) / 64);
        for (std::size_t word_index = 0; word_index < num_watched_words; ++word_index)
        {
            for (auto word = words[word_index]; word != 0; word &= word - 1)
            {
                const auto atom = word_index * 64 + static_cast<std::size_t>(std::countr_zero(word));
                if (atom >= num_watched_atoms)
                    break;
                for (auto watcher = m_watcher_offsets[atom]; watcher != m_watcher_offsets[atom + 1]; ++watcher)
                    if (accept(m_watchers[watcher]))
                        positions.push_back(m_watchers[watcher]);
            }
        }
        sort_ascending(positions);
    }

private:
    /// Mostly few actions are applicable at once, where insertion sort beats a general sort.
    static void sort_ascending(std::vector<std::uint32_t>& positions);

    /// Positions by watched atom, in compressed rows.
    std::vector<std::uint32_t> m_watcher_offsets { 0 };
    std::vector<std::uint32_t> m_watchers;
    std::vector<std::uint32_t> m_unwatched;
};
}
