#pragma once

#include "foundation/comparison.hpp"
#include "qel/planning/action_view.hpp"
#include "qel/planning/state_view.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <tuple>
#include <vector>

namespace qel::planning
{
/// A search node: a state and the metric value reached with it.
template<typename T>
struct Node : zub::comparison::Mixin<Node<T>>
{
    StateView<T> state;
    double metric = 0.0;

    Node(StateView<T> state_, double metric_) : state(std::move(state_)), metric(metric_) {}

    /// NaN equals NaN and -0.0 equals +0.0.
    std::tuple<std::uint32_t, std::uint32_t, std::uint64_t> identifying_members() const
    {
        const auto [index, repository] = state.identifying_members();
        const double canonical = std::isnan(metric) ? std::numeric_limits<double>::quiet_NaN() : (metric == 0.0 ? 0.0 : metric);
        return { index, repository, std::bit_cast<std::uint64_t>(canonical) };
    }
};

/// A successor node with the action that reached it.
template<typename T>
struct LabeledNode
{
    ActionView label;
    Node<T> node;
};

/// A start node and the labeled nodes that follow it.
template<typename T>
struct Plan
{
    Node<T> start_node;
    std::vector<LabeledNode<T>> labeled_succ_nodes;
    std::uint32_t length = 0;
    double cost = 0.0;
};
}
