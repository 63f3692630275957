#pragma once

#include "datasets/label_members.hpp"
#include "foundation/comparison.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <limits>
#include <tuple>

namespace talvo::datasets
{

/// Names one vertex of one state graph of an equivalence construction.
struct EquivalenceVertexLabel : zub::comparison::Mixin<EquivalenceVertexLabel>
{
    std::uint32_t state_graph_index = 0;
    std::uint32_t state_vertex_index = 0;

    auto identifying_members() const { return std::tie(state_graph_index, state_vertex_index); }
};

/// A vertex of a state graph with the annotations of its state.
struct AnnotatedEquivalenceVertexLabel : zub::comparison::Mixin<AnnotatedEquivalenceVertexLabel>
{
    std::uint32_t state_graph_index = 0;
    std::uint32_t state_vertex_index = 0;
    double goal_distance = std::numeric_limits<double>::infinity();
    bool is_initial = false;
    bool is_goal = false;
    bool is_alive = false;
    bool is_unsolvable = false;

    auto identifying_members() const
    {
        return std::make_tuple(state_graph_index, state_vertex_index, LabelDouble { goal_distance }, is_initial, is_goal, is_alive, is_unsolvable);
    }
};

/// Names one edge of one state graph of an equivalence construction.
struct EquivalenceEdgeLabel : zub::comparison::Mixin<EquivalenceEdgeLabel>
{
    std::uint32_t state_graph_index = 0;
    std::uint32_t state_edge_index = 0;

    auto identifying_members() const { return std::tie(state_graph_index, state_edge_index); }
};

}

/// A label formats as its text; a format specification applies to the text as a whole.
template<>
struct fmt::formatter<talvo::datasets::EquivalenceVertexLabel> : fmt::formatter<fmt::string_view>
{
    auto format(const talvo::datasets::EquivalenceVertexLabel& label, fmt::format_context& context) const
    {
        return fmt::formatter<fmt::string_view>::format(fmt::format("state_graph={}\nstate_vertex={}", label.state_graph_index, label.state_vertex_index), context);
    }
};

template<>
struct fmt::formatter<talvo::datasets::AnnotatedEquivalenceVertexLabel> : fmt::formatter<fmt::string_view>
{
    auto format(const talvo::datasets::AnnotatedEquivalenceVertexLabel& label, fmt::format_context& context) const
    {
        return fmt::formatter<fmt::string_view>::format(fmt::format("state_graph={}\nstate_vertex={}\ngoal_distance={}\ninitial={}\ngoal={}\nalive={}\nunsolvable={}",
                                                                    label.state_graph_index,
                                                                    label.state_vertex_index,
                                                                    label.goal_distance,
                                                                    label.is_initial,
                                                                    label.is_goal,
                                                                    label.is_alive,
                                                                    label.is_unsolvable),
                                                        context);
    }
};

template<>
struct fmt::formatter<talvo::datasets::EquivalenceEdgeLabel> : fmt::formatter<fmt::string_view>
{
    auto format(const talvo::datasets::EquivalenceEdgeLabel& label, fmt::format_context& context) const
    {
        return fmt::formatter<fmt::string_view>::format(fmt::format("state_graph={}\nstate_edge={}", label.state_graph_index, label.state_edge_index), context);
    }
};
