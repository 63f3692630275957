#include "core/applicability_index.hpp"

#include <algorithm>
#include <limits>

namespace qel::core
{
ApplicabilityIndex::ApplicabilityIndex(std::span<const std::span<const std::uint32_t>> positive_atoms)
{
    std::vector<std::uint32_t> num_needing;
    for (const auto atoms : positive_atoms)
        for (const auto atom : atoms)
        {
            if (atom >= num_needing.size())
                num_needing.resize(atom + 1, 0);
            ++num_needing[atom];
        }

    constexpr auto none = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> watched_atom(positive_atoms.size(), none);
    std::vector<std::uint32_t> num_watchers(num_needing.size(), 0);
    for (std::uint32_t position = 0; position < positive_atoms.size(); ++position)
    {
        const auto atoms = positive_atoms[position];
        if (atoms.empty())
        {
            m_unwatched.push_back(position);
            continue;
        }
        watched_atom[position] = *std::ranges::min_element(atoms, {}, [&](std::uint32_t atom) { return num_needing[atom]; });
        ++num_watchers[watched_atom[position]];
    }
    m_watcher_offsets.assign(num_needing.size() + 1, 0);
    for (std::uint32_t atom = 0; atom < num_needing.size(); ++atom)
        m_watcher_offsets[atom + 1] = m_watcher_offsets[atom] + num_watchers[atom];
    m_watchers.resize(m_watcher_offsets.back());
    auto next = m_watcher_offsets;
    for (std::uint32_t position = 0; position < positive_atoms.size(); ++position)
        if (watched_atom[position] != none)
            m_watchers[next[watched_atom[position]]++] = position;
}

void ApplicabilityIndex::sort_ascending(std::vector<std::uint32_t>& positions)
{
    if (positions.size() > 32)
    {
        std::ranges::sort(positions);
        return;
    }
    for (std::size_t i = 1; i < positions.size(); ++i)
    {
        const auto position = positions[i];
        auto j = i;
        for (; j > 0 && positions[j - 1] > position; --j)
            positions[j] = positions[j - 1];
        positions[j] = position;
    }
}
}
