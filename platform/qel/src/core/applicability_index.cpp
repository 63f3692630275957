#include "core/applicability_index.hpp"

#include <numeric>

namespace qel::core
{
ApplicabilityIndex::ApplicabilityIndex(std::span<const std::span<const std::uint32_t>> positive_atoms)
{
    // Atoms ranked by how many actions need them, fewest first: each action
    // tests its rarest atoms first, so that the tree branches early where
    // states differ most. The actions in lexicographic order of their ranks,
    // so that the actions of a subtree are a contiguous range.
    std::vector<std::uint32_t> num_needing;
    for (const auto list : positive_atoms)
        for (const auto atom : list)
        {
            if (atom >= num_needing.size())
                num_needing.resize(atom + 1, 0);
            ++num_needing[atom];
        }
    std::vector<std::uint32_t> atom_of_rank(num_needing.size());
    std::iota(atom_of_rank.begin(), atom_of_rank.end(), 0);
    std::ranges::stable_sort(atom_of_rank, {}, [&](std::uint32_t atom) { return num_needing[atom]; });
    std::vector<std::uint32_t> rank_of_atom(num_needing.size());
    for (std::uint32_t rank = 0; rank < atom_of_rank.size(); ++rank)
        rank_of_atom[atom_of_rank[rank]] = rank;
    std::vector<std::vector<std::uint32_t>> atoms;
    atoms.reserve(positive_atoms.size());
    for (const auto list : positive_atoms)
    {
        auto& ranks = atoms.emplace_back();
        for (const auto atom : list)
            ranks.push_back(rank_of_atom[atom]);
        std::ranges::sort(ranks);
        ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
    }
    std::vector<std::uint32_t> order(positive_atoms.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, [&](std::uint32_t lhs, std::uint32_t rhs) { return atoms[lhs] < atoms[rhs]; });

    // Builds the node of the actions in [begin, end) at `depth`, whose first
    // `depth` atoms are those of the path. Iterative: paths may be long.
    struct Task
    {
        std::uint32_t begin;
        std::uint32_t end;
        std::uint32_t depth;
        std::uint32_t node;
    };
    std::vector<Task> tasks;
    m_nodes.emplace_back();
    tasks.push_back(Task { 0, static_cast<std::uint32_t>(order.size()), 0, 0 });
    while (!tasks.empty())
    {
        const auto task = tasks.back();
        tasks.pop_back();
        auto position = task.begin;
        m_nodes[task.node].first_action = static_cast<std::uint32_t>(m_actions.size());
        for (; position < task.end && atoms[order[position]].size() == task.depth; ++position)
            m_actions.push_back(order[position]);
        m_nodes[task.node].end_action = static_cast<std::uint32_t>(m_actions.size());
        m_nodes[task.node].first_switch = static_cast<std::uint32_t>(m_switches.size());
        while (position < task.end)
        {
            const auto rank = atoms[order[position]][task.depth];
            auto group_end = position;
            while (group_end < task.end && atoms[order[group_end]][task.depth] == rank)
                ++group_end;
            const auto child = static_cast<std::uint32_t>(m_nodes.size());
            m_nodes.emplace_back();
            m_switches.push_back(Switch { atom_of_rank[rank], child });
            tasks.push_back(Task { position, group_end, task.depth + 1, child });
            position = group_end;
        }
        m_nodes[task.node].end_switch = static_cast<std::uint32_t>(m_switches.size());
        std::sort(m_switches.begin() + m_nodes[task.node].first_switch, m_switches.end(), [](const Switch& lhs, const Switch& rhs) { return lhs.atom < rhs.atom; });
    }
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
