#pragma once

// The fold of a numeric expression from its leaves up, shared by the walks
// whose recursion would follow the expression's nesting.
#include "core/model.hpp"

#include <cstddef>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace qel::core
{
/// Folds `expression` (an `Expression` or a `GroundExpression`) with lists of
/// its own, so that a deep nesting takes no room on the thread's stack:
/// `leaf(node)` gives the value of a number or function term, `combine(node,
/// values)` that of an operator over its children's values (a span it may
/// move from). Children come before their parent and in their order, so the
/// calls run as a left-to-right post-order recursion would make them.
template<typename Expr, typename Leaf, typename Combine>
auto fold_expression(const Expr& expression, Leaf&& leaf, Combine&& combine)
{
    using Value = std::remove_cvref_t<std::invoke_result_t<Leaf&, const Expr&>>;
    // The values whose parent is not yet folded, in order, and the path to
    // the expression under way with the next child of each.
    std::vector<Value> values;
    std::vector<std::pair<const Expr*, std::size_t>> path { { &expression, 0 } };
    while (!path.empty())
    {
        const auto [node, next_child] = path.back();
        if (node->kind == Expression::Kind::NUMBER || node->kind == Expression::Kind::FUNCTION_TERM)
        {
            values.push_back(leaf(*node));
            path.pop_back();
        }
        else if (next_child < node->args.size())
        {
            ++path.back().second;
            path.emplace_back(&node->args[next_child], 0);
        }
        else
        {
            const auto first = values.size() - node->args.size();
            auto value = combine(*node, std::span(values).subspan(first));
            values.resize(first);
            values.push_back(std::move(value));
            path.pop_back();
        }
    }
    return std::move(values.back());
}
}
