#pragma once

#include "foundation/stop_poll.hpp"

#include <bit>
#include <cstdint>
#include <span>
#include <vector>

namespace qel::core
{
/// Finds the actions whose positive fluent precondition atoms hold in a state
/// without testing every action: a decision tree over those atoms. Each
/// action's atoms are taken rarest first (needed by the fewest actions). A
/// node requires the atoms that all actions below it still need (a test of
/// one word where a leaf's actions share an atom), holds the actions that end
/// there, and branches on the atoms that the remaining
/// actions need next, each leading to the subtree of the actions that need
/// it. An action ends where its atoms are used up, or where few actions are
/// left, which then test the rest of their atoms one by one instead of
/// branching further. A state enters a node only where its required atoms and
/// the atom of the branch that leads to it are true, so each atom is decided
/// once, by the tree or by the action's own test, and the actions reached hold
/// every positive atom. Actions are named by their positions in the list the
/// index was built from.
class ApplicabilityIndex
{
public:
    ApplicabilityIndex() = default;
    /// The positive fluent precondition atoms of each action, by position;
    /// `typical_words` are the fluent words of a state like those the index
    /// will see (the initial state), from which each node chooses how to
    /// find its branches; `group_of_atom` gives each atom's group (its
    /// predicate), for every atom an action needs. The building ticks
    /// `poll` as it goes and passes on what the poll's check throws.
    ApplicabilityIndex(std::span<const std::span<const std::uint32_t>> positive_atoms,
                       std::span<const std::uint64_t> typical_words,
                       std::span<const std::uint32_t> group_of_atom,
                       zub::StopPoll& poll);

    /// Words any node reads: `select` reads `words[0, num_words())`.
    std::uint32_t num_words() const { return m_num_words; }

    /// Calls `visit(position)` for each action whose positive atoms are true
    /// in the state with these fluent words, which must hold `num_words()`
    /// words at least; in no particular order. `stack` is scratch.
    template<typename Visit>
    void select(const std::uint64_t* words, std::vector<std::uint32_t>& stack, Visit&& visit) const
    {
        if (m_nodes.empty())
            return;
        stack.assign(1, 0);
        // A child without branches is handled where it is found instead of
        // on the stack: most nodes are such leaves.
        const auto enter = [&](std::uint32_t child)
        {
            const auto& node = m_nodes[child];
            if (!node.is_leaf())
                stack.push_back(child);
            else if (all_set(node.first_required, node.end_required, words))
                visit_actions(node, words, visit);
        };
        while (!stack.empty())
        {
            const auto& node = m_nodes[stack.back()];
            stack.pop_back();
            if (!all_set(node.first_required, node.end_required, words))
                continue;
            visit_actions(node, words, visit);
            if (node.first_dense_word != node.end_dense_word)
            {
                // Many branches: the true atoms of their range that have one lead to them.
                const auto* children = m_dense_children.data() + node.first_branch - std::size_t { 64 } * node.first_dense_word;
                const auto* branching = m_dense_masks.data() + node.first_branch / 64 - node.first_dense_word;
                for (auto word_index = node.first_dense_word; word_index != node.end_dense_word; ++word_index)
                    for (auto word = words[word_index] & branching[word_index]; word != 0; word &= word - 1)
                        enter(children[std::size_t { 64 } * word_index + static_cast<std::size_t>(std::countr_zero(word))]);
            }
            else
            {
                for (auto i = node.first_branch; i != node.end_branch; ++i)
                {
                    const auto& branch = m_branches[i];
                    if ((words[branch.atom / 64] >> (branch.atom % 64)) & 1U)
                        enter(branch.child);
                }
            }
        }
    }

    /// Sorts positions ascending; mostly few, where insertion sort beats a general sort.
    static void sort_ascending(std::vector<std::uint32_t>& positions);

private:
    /// All bits of `mask` set in word `word`.
    struct Required
    {
        std::uint64_t mask;
        std::uint32_t word;
    };

    /// Leads to `child` where `atom` is true.
    struct Branch
    {
        std::uint32_t atom;
        std::uint32_t child;
    };

    /// The required atoms, the actions that end here and the branches: a
    /// range of `m_branches`, or where `first_dense_word != end_dense_word` a
    /// table at `first_branch` (a multiple of 64) of `m_dense_children` with
    /// one child per atom of those words (0 where no branch), and at
    /// `first_branch / 64` of `m_dense_masks` one mask per word of the atoms
    /// that have a branch.
    struct Node
    {
        std::uint32_t first_required = 0;
        std::uint32_t end_required = 0;
        std::uint32_t first_action = 0;
        std::uint32_t end_action = 0;
        std::uint32_t first_branch = 0;
        std::uint32_t end_branch = 0;
        std::uint32_t first_dense_word = 0;
        std::uint32_t end_dense_word = 0;

        bool is_leaf() const { return first_branch == end_branch && first_dense_word == end_dense_word; }
    };

    /// An action that ends at a node, with the atoms it still needs.
    struct Ending
    {
        std::uint32_t position;
        std::uint32_t first_required;
        std::uint32_t end_required;
    };

    /// Groups of at most this many needed atoms come first.
    static constexpr std::uint32_t max_small_group = 2;

    /// Subtrees of at most this many actions end in their root.
    static constexpr std::uint32_t max_bucket = 4;

    bool all_set(std::uint32_t first, std::uint32_t end, const std::uint64_t* words) const
    {
        for (auto i = first; i != end; ++i)
            if ((words[m_required[i].word] & m_required[i].mask) != m_required[i].mask)
                return false;
        return true;
    }

    template<typename Visit>
    void visit_actions(const Node& node, const std::uint64_t* words, Visit& visit) const
    {
        for (auto i = node.first_action; i != node.end_action; ++i)
        {
            const auto& ending = m_actions[i];
            if (all_set(ending.first_required, ending.end_required, words))
                visit(ending.position);
        }
    }

    /// Appends the masks of the atoms; returns the end of their range.
    std::uint32_t append_required(std::vector<std::uint32_t>& atoms);

    std::uint32_t m_num_words = 0;
    std::vector<Node> m_nodes;
    std::vector<Required> m_required;
    std::vector<Branch> m_branches;            ///< grouped by node, by ascending atom
    std::vector<std::uint32_t> m_dense_children;
    std::vector<std::uint64_t> m_dense_masks;  ///< a word per 64 entries of `m_dense_children`
    std::vector<Ending> m_actions;             ///< grouped by the node they end at
};
}
