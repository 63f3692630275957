#include "core/applicability_index.hpp"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <span>
#include <vector>

namespace qel::core
{
namespace
{
/// A list of ranks per action, each ascending and free of repeats, back to
/// back in one array: a list only ever shrinks where it stands.
class RankLists
{
public:
    explicit RankLists(std::size_t num_lists, std::size_t num_ranks)
    {
        m_first.reserve(num_lists);
        m_size.reserve(num_lists);
        m_ranks.reserve(num_ranks);
    }

    /// Appends the list of the ranks of `atoms`.
    void add(std::span<const std::uint32_t> atoms, const std::vector<std::uint32_t>& rank_of_atom)
    {
        const auto first = m_ranks.size();
        for (const auto atom : atoms)
            m_ranks.push_back(rank_of_atom[atom]);
        const auto list = std::span(m_ranks).subspan(first);
        std::ranges::sort(list);
        m_first.push_back(first);
        m_size.push_back(static_cast<std::uint32_t>(std::unique(list.begin(), list.end()) - list.begin()));
    }

    std::span<const std::uint32_t> operator[](std::uint32_t list) const { return { m_ranks.data() + m_first[list], m_size[list] }; }

    /// Removes the ranks of list `list` from position `from` on that `remove(rank)` selects.
    template<typename Remove>
    void remove_if(std::uint32_t list, std::uint32_t from, Remove&& remove)
    {
        const auto begin = m_ranks.begin() + static_cast<std::ptrdiff_t>(m_first[list]);
        const auto end = begin + m_size[list];
        m_size[list] = static_cast<std::uint32_t>(std::remove_if(begin + from, end, remove) - begin);
    }

private:
    std::vector<std::size_t> m_first;
    std::vector<std::uint32_t> m_size;
    std::vector<std::uint32_t> m_ranks;
};
}

ApplicabilityIndex::ApplicabilityIndex(std::span<const std::span<const std::uint32_t>> positive_atoms,
                                       std::span<const std::uint64_t> typical_words,
                                       std::span<const std::uint32_t> group_of_atom,
                                       zub::StopPoll& poll)
{
    // Atoms of small groups first (a flag, a robot's place among two, an
    // empty hand: such an atom splits the actions in a few large parts, of
    // which a state enters few), then by how many actions need them, fewest
    // first: each action tests its rarest atoms first, so that the tree
    // branches early where states differ most. The actions in lexicographic
    // order of their ranks, so that the actions of a subtree are a
    // contiguous range.
    std::vector<std::uint32_t> num_needing;
    std::size_t num_listed = 0;
    for (const auto list : positive_atoms)
    {
        poll.tick(list.size());
        num_listed += list.size();
        for (const auto atom : list)
        {
            if (atom >= num_needing.size())
                num_needing.resize(atom + 1, 0);
            ++num_needing[atom];
        }
    }
    m_num_words = static_cast<std::uint32_t>((num_needing.size() + 63) / 64);
    std::vector<std::uint32_t> group_size;
    for (std::uint32_t atom = 0; atom < num_needing.size(); ++atom)
        if (num_needing[atom] != 0)
        {
            const auto group = group_of_atom[atom];
            if (group >= group_size.size())
                group_size.resize(group + 1, 0);
            ++group_size[group];
        }
    const auto is_small = [&](std::uint32_t atom) { return num_needing[atom] != 0 && group_size[group_of_atom[atom]] <= max_small_group; };
    std::vector<std::uint32_t> atom_of_rank(num_needing.size());
    std::iota(atom_of_rank.begin(), atom_of_rank.end(), 0);
    std::ranges::stable_sort(atom_of_rank, {},
                             [&](std::uint32_t atom)
                             {
                                 poll.tick();
                                 return std::pair(!is_small(atom), num_needing[atom]);
                             });
    std::vector<std::uint32_t> rank_of_atom(num_needing.size());
    for (std::uint32_t rank = 0; rank < atom_of_rank.size(); ++rank)
        rank_of_atom[atom_of_rank[rank]] = rank;
    RankLists atoms(positive_atoms.size(), num_listed);
    for (const auto list : positive_atoms)
    {
        poll.tick(list.size());
        atoms.add(list, rank_of_atom);
    }
    std::vector<std::uint32_t> order(positive_atoms.size());
    std::iota(order.begin(), order.end(), 0);
    const auto by_ranks = [&](std::uint32_t lhs, std::uint32_t rhs)
    {
        poll.tick();
        return std::ranges::lexicographical_compare(atoms[lhs], atoms[rhs]);
    };
    std::ranges::stable_sort(order, by_ranks);

    const auto num_typical_true = [&](std::uint32_t first_word, std::uint32_t end_word)
    {
        std::uint32_t count = 0;
        for (auto word = first_word; word < std::min<std::size_t>(end_word, typical_words.size()); ++word)
            count += static_cast<std::uint32_t>(std::popcount(typical_words[word]));
        return count;
    };

    // Builds the node of the actions in [begin, end), whose first `depth`
    // atoms are those of the path. Iterative: paths may be long.
    struct Task
    {
        std::uint32_t begin;
        std::uint32_t end;
        std::uint32_t depth;
        std::uint32_t node;
    };
    std::vector<Task> tasks;
    std::vector<std::uint32_t> required;
    std::vector<std::uint32_t> shared;
    std::vector<std::uint32_t> kept;
    std::vector<Branch> branches;
    m_nodes.emplace_back();
    if (!order.empty())
        tasks.push_back(Task { 0, static_cast<std::uint32_t>(order.size()), 0, 0 });
    while (!tasks.empty())
    {
        auto task = tasks.back();
        tasks.pop_back();
        // The work of a node grows with its range of actions.
        poll.tick(task.end - task.begin);
        const auto rank_at = [&](std::uint32_t position, std::uint32_t depth) { return atoms[order[position]][depth]; };
        // An atom that every action of the range needs next is required here
        // instead of branching once; ranks ascend along each action's list,
        // so the range shares it when its first and last action do.
        required.clear();
        while (atoms[order[task.begin]].size() > task.depth && rank_at(task.begin, task.depth) == rank_at(task.end - 1, task.depth))
            required.push_back(atom_of_rank[rank_at(task.begin, task.depth++)]);
        // So is an atom that every action of the range needs further on: one
        // test here instead of one per action below. Taking the same ranks
        // out of every list can break the lexicographic order ([r, 5] after
        // [r, 3, 5] becomes a prefix of it), so the range is sorted again.
        shared.assign(atoms[order[task.begin]].begin() + task.depth, atoms[order[task.begin]].end());
        for (auto position = task.begin + 1; position < task.end && !shared.empty(); ++position)
        {
            const auto ranks = atoms[order[position]];
            kept.clear();
            std::set_intersection(shared.begin(), shared.end(), ranks.begin() + task.depth, ranks.end(), std::back_inserter(kept));
            shared.swap(kept);
        }
        if (!shared.empty())
        {
            for (auto position = task.begin; position < task.end; ++position)
                atoms.remove_if(order[position], task.depth, [&](std::uint32_t rank) { return std::ranges::binary_search(shared, rank); });
            for (const auto rank : shared)
                required.push_back(atom_of_rank[rank]);
            std::stable_sort(order.begin() + task.begin, order.begin() + task.end, by_ranks);
        }
        auto& node = m_nodes[task.node];
        node.first_required = static_cast<std::uint32_t>(m_required.size());
        node.end_required = append_required(required);

        // Few actions end here, each testing the rest of its atoms.
        const bool is_bucket = task.end - task.begin <= max_bucket;
        auto position = task.begin;
        node.first_action = static_cast<std::uint32_t>(m_actions.size());
        for (; position < task.end && (is_bucket || atoms[order[position]].size() == task.depth); ++position)
        {
            const auto ranks = atoms[order[position]];
            required.clear();
            for (auto depth = task.depth; depth < ranks.size(); ++depth)
                required.push_back(atom_of_rank[ranks[depth]]);
            const auto first_required = static_cast<std::uint32_t>(m_required.size());
            m_actions.push_back(Ending { order[position], first_required, append_required(required) });
        }
        node.end_action = static_cast<std::uint32_t>(m_actions.size());

        branches.clear();
        while (position < task.end)
        {
            const auto rank = rank_at(position, task.depth);
            auto group_end = position;
            while (group_end < task.end && rank_at(group_end, task.depth) == rank)
                ++group_end;
            const auto child = static_cast<std::uint32_t>(m_nodes.size());
            m_nodes.emplace_back();
            branches.push_back(Branch { atom_of_rank[rank], child });
            tasks.push_back(Task { position, group_end, task.depth + 1, child });
            position = group_end;
        }
        std::ranges::sort(branches, {}, &Branch::atom);
        // `node` may have moved with the children added above.
        auto& built = m_nodes[task.node];
        if (branches.empty())
            continue;
        // Many branches are found from the true atoms of their words when
        // those are expected to be fewer than the branches; the table costs
        // a child per atom of the words, at most 64 per branch.
        const auto first_word = branches.front().atom / 64;
        const auto end_word = branches.back().atom / 64 + 1;
        const auto num_branches = static_cast<std::uint32_t>(branches.size());
        if (num_branches >= 8 && end_word - first_word <= num_branches && end_word - first_word + num_typical_true(first_word, end_word) < num_branches)
        {
            built.first_branch = static_cast<std::uint32_t>(m_dense_children.size());
            built.first_dense_word = first_word;
            built.end_dense_word = end_word;
            m_dense_children.resize(m_dense_children.size() + std::size_t { 64 } * (end_word - first_word), 0);
            m_dense_masks.resize(m_dense_children.size() / 64, 0);
            for (const auto& branch : branches)
            {
                m_dense_children[built.first_branch + branch.atom - std::size_t { 64 } * first_word] = branch.child;
                m_dense_masks[built.first_branch / 64 + branch.atom / 64 - first_word] |= std::uint64_t { 1 } << (branch.atom % 64);
            }
            built.end_branch = built.first_branch;
        }
        else
        {
            built.first_branch = static_cast<std::uint32_t>(m_branches.size());
            m_branches.insert(m_branches.end(), branches.begin(), branches.end());
            built.end_branch = static_cast<std::uint32_t>(m_branches.size());
        }
    }
}

std::uint32_t ApplicabilityIndex::append_required(std::vector<std::uint32_t>& atoms)
{
    std::ranges::sort(atoms);
    const auto first = m_required.size();
    for (const auto atom : atoms)
    {
        if (m_required.size() == first || m_required.back().word != atom / 64)
            m_required.push_back(Required { 0, atom / 64 });
        m_required.back().mask |= std::uint64_t { 1 } << (atom % 64);
    }
    return static_cast<std::uint32_t>(m_required.size());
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
