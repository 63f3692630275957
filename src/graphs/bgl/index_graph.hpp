#pragma once

#include "graphs/indices.hpp"

#include <boost/graph/graph_traits.hpp>
#include <boost/iterator/counting_iterator.hpp>

#include <cstddef>
#include <cstdint>
#include <ranges>
#include <utility>

namespace talvo::graphs::bgl
{

/// What every graph container shows Boost.Graph: a directed multigraph whose
/// vertex and edge descriptors are the container's own 32-bit indices, with
/// out-edges, a vertex list and an edge list.
struct TraversalCategory : boost::incidence_graph_tag, boost::vertex_list_graph_tag, boost::edge_list_graph_tag
{
};

template<typename VertexIterator, typename OutEdgeIterator, typename EdgeIterator>
struct IndexGraphTraits
{
    using vertex_descriptor = VertexIndex;
    using edge_descriptor = EdgeIndex;
    using directed_category = boost::directed_tag;
    using edge_parallel_category = boost::allow_parallel_edge_tag;
    using traversal_category = TraversalCategory;

    using vertex_iterator = VertexIterator;
    using out_edge_iterator = OutEdgeIterator;
    using edge_iterator = EdgeIterator;
    using adjacency_iterator = void;
    using in_edge_iterator = void;

    using vertices_size_type = std::size_t;
    using edges_size_type = std::size_t;
    using degree_size_type = std::size_t;

    static vertex_descriptor null_vertex() noexcept { return missing_index; }
};

/// Iterates a run of consecutive indices.
using IndexIterator = boost::counting_iterator<std::uint32_t>;

inline std::pair<IndexIterator, IndexIterator> index_range(std::uint64_t begin, std::uint64_t end)
{
    return { IndexIterator(static_cast<std::uint32_t>(begin)), IndexIterator(static_cast<std::uint32_t>(end)) };
}

/// The containers whose vertices and edges are the dense positions 0 .. n - 1
/// (set by each container's view).
template<typename G>
inline constexpr bool has_dense_indices = false;

template<typename G>
concept DenseIndexGraph = has_dense_indices<G>;

template<DenseIndexGraph G>
std::pair<IndexIterator, IndexIterator> vertices(const G& graph)
{
    return index_range(0, graph.get_num_vertices());
}

template<DenseIndexGraph G>
std::size_t num_vertices(const G& graph)
{
    return graph.get_num_vertices();
}

template<DenseIndexGraph G>
std::pair<IndexIterator, IndexIterator> edges(const G& graph)
{
    return index_range(0, graph.get_num_edges());
}

template<DenseIndexGraph G>
std::size_t num_edges(const G& graph)
{
    return graph.get_num_edges();
}

/// The containers that Boost.Graph sees through the functions below.
template<typename G>
concept IndexGraph = requires(const G& graph, std::uint32_t index) {
    graph.get_out_edge_indices(index);
    graph.get_out_degree(index);
    graph.get_source(index);
    graph.get_target(index);
};

/// Every container's out-edges in its own order, as an iterator pair; the
/// vertex is checked by the container. The container hands out a reference
/// or a view whose iterators stay valid after the view itself is gone.
template<IndexGraph G>
auto out_edges(VertexIndex vertex, const G& graph)
{
    const auto& out_edges = graph.get_out_edge_indices(vertex);
    return std::pair { std::ranges::begin(out_edges), std::ranges::end(out_edges) };
}

template<IndexGraph G>
std::size_t out_degree(VertexIndex vertex, const G& graph)
{
    return graph.get_out_degree(vertex);
}

/// Edge endpoints as the container sees its edges (the backward view
/// reversed), read with the container's checked look-up.
template<IndexGraph G>
VertexIndex source(EdgeIndex edge, const G& graph)
{
    return graph.get_source(edge);
}

template<IndexGraph G>
VertexIndex target(EdgeIndex edge, const G& graph)
{
    return graph.get_target(edge);
}

}

namespace talvo::graphs
{
// Boost.Graph calls these unqualified, so they must be found in the
// containers' own namespace.
using bgl::edges;
using bgl::num_edges;
using bgl::num_vertices;
using bgl::out_degree;
using bgl::out_edges;
using bgl::source;
using bgl::target;
using bgl::vertices;
}

namespace talvo::graphs::bgl
{

/// The Boost.Graph traits of a container whose vertex and edge lists iterate
/// as `VertexIterator` and `EdgeIterator`.
template<typename G, typename VertexIterator, typename EdgeIterator>
using IndexGraphTraitsOf =
    IndexGraphTraits<VertexIterator, decltype(out_edges(VertexIndex {}, std::declval<const G&>()).first), EdgeIterator>;

}
