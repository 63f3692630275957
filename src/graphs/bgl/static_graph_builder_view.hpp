/*
 * Lets Boost.Graph algorithms run directly on a builder, with per-vertex values held in vectors
 * indexed by position instead of hash maps.
 */
#pragma once

#include "graphs/bgl/index_graph.hpp"
#include "graphs/static_graph_builder.hpp"

namespace talvo::graphs::bgl
{

/// Vertices and edges 0 .. n - 1; out-edges in the container's own order.
template<typename V, typename E>
inline constexpr bool has_dense_indices<StaticGraphBuilder<V, E>> = true;

}

// Must be declared before anything instantiates these traits for a builder.
template<typename V, typename E>
struct boost::graph_traits<talvo::graphs::StaticGraphBuilder<V, E>> :
    talvo::graphs::bgl::IndexGraphTraitsOf<talvo::graphs::StaticGraphBuilder<V, E>, talvo::graphs::bgl::IndexIterator, talvo::graphs::bgl::IndexIterator>
{
};
