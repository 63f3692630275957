/*
 * Labels tie vertices and edges of an equivalence graph back to the state graphs they came from,
 * by index alone, so they mean something only beside the construction result that holds those
 * graphs. Each label type lists the members that identify it, has a text form and gets an fmt
 * formatter.
 */
#pragma once

#include "datasets/label_members.hpp"
#include "foundation/comparison.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <limits>
#include <string>
#include <tuple>

namespace talvo::datasets
{

/// Names one vertex of one state graph of an equivalence construction.
struct EquivalenceVertexLabel : zub::comparison::Mixin<EquivalenceVertexLabel>
{
    std::uint32_t state_graph_index = 0;
    std::uint32_t state_vertex_index = 0;

    // The tuple refers to this label's own members, so it must not outlive the label. As tuples,
    // (0, 9) comes before (1, 2): the state graph decides first.
    auto identifying_members() const { return std::tie(state_graph_index, state_vertex_index); }
};

/// A vertex of a state graph with the annotations of its state.
struct AnnotatedEquivalenceVertexLabel : zub::comparison::Mixin<AnnotatedEquivalenceVertexLabel>
{
    std::uint32_t state_graph_index = 0;
    std::uint32_t state_vertex_index = 0;
    // An unset distance is infinite and so larger than any finite one.
    double goal_distance = std::numeric_limits<double>::infinity();
    bool is_initial = false;
    bool is_goal = false;
    bool is_alive = false;
    bool is_unsolvable = false;

    auto identifying_members() const
    {
        // The wrapped distance is a temporary, which `std::tie` could not bind to, so this tuple
        // holds copies.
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

inline std::string label_text(const EquivalenceVertexLabel& label)
{
    // Label (2, 7) gives "state_graph=2" and "state_vertex=7" on two lines, with no newline at the
    // end.
    return fmt::format("state_graph={}\nstate_vertex={}", label.state_graph_index, label.state_vertex_index);
}

inline std::string label_text(const AnnotatedEquivalenceVertexLabel& label)
{
    return fmt::format("state_graph={}\nstate_vertex={}\n{}",
                       label.state_graph_index,
                       label.state_vertex_index,
                       annotation_text(label.goal_distance, label.is_initial, label.is_goal, label.is_alive, label.is_unsolvable));
}

// The second key differs from a vertex's, so edge (2, 7) and vertex (2, 7) read differently.
inline std::string label_text(const EquivalenceEdgeLabel& label) { return fmt::format("state_graph={}\nstate_edge={}", label.state_graph_index, label.state_edge_index); }

}

// The specialisations stand outside `talvo::datasets` because a template can be specialised only
// in a namespace that encloses it.
template<>
struct fmt::formatter<talvo::datasets::EquivalenceVertexLabel> : talvo::datasets::LabelFormatter<talvo::datasets::EquivalenceVertexLabel>
{
};

template<>
struct fmt::formatter<talvo::datasets::AnnotatedEquivalenceVertexLabel> : talvo::datasets::LabelFormatter<talvo::datasets::AnnotatedEquivalenceVertexLabel>
{
};

template<>
struct fmt::formatter<talvo::datasets::EquivalenceEdgeLabel> : talvo::datasets::LabelFormatter<talvo::datasets::EquivalenceEdgeLabel>
{
};
