#pragma once

// The release of a tree whose nodes hold their children by value in a
// std::vector, in the same stack at any depth: a node's destructor that is
// left to the vector's own would recurse once per level, and a tree built
// without recursion (or on a larger stack) could then end the thread that
// drops it. Header-only, so that every library of the package shares it.

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

namespace zub
{

namespace detail
{

/// Whether a node of the tree has children with children of their own.
template<auto Children, typename Node>
[[gnu::always_inline]] inline bool has_grandchildren(const Node& node) noexcept
{
    return std::ranges::any_of(node.*Children, [](const Node& child) { return !(child.*Children).empty(); });
}

/// `release_subtrees` where some child has grandchildren.
template<auto Children, typename Node>
[[gnu::noinline]] void release_deep_subtrees(std::vector<Node>& children) noexcept
{
    std::vector<Node> pending;
    const auto take_deep = [&](std::vector<Node>& nodes)
    {
        for (Node& node : nodes)
        {
            if (has_grandchildren<Children>(node))
            {
                pending.push_back(std::move(node));
            }
        }
    };
    try
    {
        take_deep(children);
        while (!pending.empty())
        {
            Node node = std::move(pending.back());
            pending.pop_back();
            take_deep(node.*Children);
        }
    }
    catch (const std::bad_alloc&)
    {
    }
}

}

/// Destroys, from a list on the heap, every node below `children` (the
/// `Children` member of the node whose destructor calls this) that lies
/// deeper than their children's children, so that the vector's destructor
/// then recurses at most two levels below the caller. A child with children
/// of its own that have any is moved out of `children`, left empty by the
/// move, and its subtree destroyed node by node; the other children stay as
/// they were. Each node that the list destroys has its own such children
/// taken first, so it takes no deeper stack either: a node's destructor may
/// call this on its own children, or the owner of a whole tree, whose nodes'
/// destructors do not, on the root's. Where the list cannot grow (no memory
/// left), the nodes not taken into it are destroyed in place by their own
/// destructors, as without this release.
template<auto Children, typename Node>
[[gnu::always_inline]] inline void release_subtrees(std::vector<Node>& children) noexcept
{
    if (std::ranges::any_of(children, [](const Node& child) { return detail::has_grandchildren<Children>(child); })) [[unlikely]]
    {
        detail::release_deep_subtrees<Children>(children);
    }
}

}
