#pragma once

#include "graphs/backward_static_graph_view.hpp"
#include "graphs/certificates/graph_read_access.hpp"
#include "graphs/dynamic_graph.hpp"
#include "graphs/indices.hpp"
#include "graphs/static_graph.hpp"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

namespace talvo::graphs
{

/// The container that holds the vertex and edge records of a graph: the graph
/// itself, or the graph that a backward view reverses.
template<typename G>
const G& record_holder(const G& graph)
{
    return graph;
}

template<typename G>
const G& record_holder(const BackwardStaticGraphView<G>& view)
{
    return view.get_graph();
}

/// The reads that every graph container offers alike: a vertex record's
/// property index and the far ends of its out-edges, each edge once.
template<typename G>
struct ContainerReadAccess
{
    using VertexProperty = typename G::VertexProperty;

    static std::uint32_t property_index(const G& graph, VertexIndex vertex) { return record_holder(graph).get_vertex(vertex).property_index; }

    static std::uint32_t out_degree(const G& graph, VertexIndex vertex) { return graph.get_out_degree(vertex); }

    template<typename Visit>
    static void for_each_far_end(const G& graph, VertexIndex vertex, Visit&& visit)
    {
        for (const auto edge : graph.get_out_edge_indices(vertex))
        {
            visit(graph.target_of(record_holder(graph).get_edge(edge)));
        }
    }
};

/// A dynamic graph may have gaps in its vertex indices.
template<typename V, typename E>
struct GraphReadAccess<DynamicGraph<V, E>> : ContainerReadAccess<DynamicGraph<V, E>>
{
    static constexpr bool dense_vertex_indices = false;

    static std::vector<VertexIndex> sorted_vertex_indices(const DynamicGraph<V, E>& graph)
    {
        std::vector<VertexIndex> vertices;
        vertices.reserve(graph.get_num_vertices());
        for (const auto& [vertex, record] : graph.get_vertex_table())
        {
            vertices.push_back(vertex);
        }
        std::sort(vertices.begin(), vertices.end());
        return vertices;
    }
};

/// The static graphs and their views number their vertices 0 .. n-1.
template<typename G>
struct DenseGraphReadAccess : ContainerReadAccess<G>
{
    static constexpr bool dense_vertex_indices = true;

    static std::vector<VertexIndex> sorted_vertex_indices(const G& graph)
    {
        std::vector<VertexIndex> vertices(graph.get_num_vertices());
        std::iota(vertices.begin(), vertices.end(), VertexIndex { 0 });
        return vertices;
    }
};

template<typename V, typename E>
struct GraphReadAccess<StaticGraph<V, E>> : DenseGraphReadAccess<StaticGraph<V, E>>
{
};

template<typename G>
struct GraphReadAccess<BackwardStaticGraphView<G>> : DenseGraphReadAccess<BackwardStaticGraphView<G>>
{
};

}
