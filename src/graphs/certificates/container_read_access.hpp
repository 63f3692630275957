#pragma once

#include "graphs/backward_static_graph_view.hpp"
#include "graphs/certificates/graph_read_access.hpp"
#include "graphs/dynamic_graph.hpp"
#include "graphs/static_graph.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace talvo::graphs
{

/// The reads that every graph container offers alike: its vertex records,
/// each with its index and property index, and its edge records, each read
/// in the container's direction (a backward view reverses them).
template<typename G>
struct ContainerReadAccess
{
    using VertexProperty = typename G::VertexProperty;

    static std::vector<VertexEntry> sorted_vertices(const G& graph)
    {
        std::vector<VertexEntry> vertices;
        vertices.reserve(graph.get_num_vertices());
        for (const auto& record : graph.get_vertex_records())
        {
            vertices.push_back(VertexEntry { record.index, record.property_index });
        }
        // Records in a table come in table order; the static graphs keep them sorted.
        if (!std::is_sorted(vertices.begin(), vertices.end()))
        {
            std::sort(vertices.begin(), vertices.end());
        }
        return vertices;
    }

    template<typename Visit>
    static void for_each_edge(const G& graph, Visit&& visit)
    {
        for (const auto& record : graph.get_edge_records())
        {
            visit(graph.source_of(record), graph.target_of(record));
        }
    }
};

template<typename V, typename E>
struct GraphReadAccess<DynamicGraph<V, E>> : ContainerReadAccess<DynamicGraph<V, E>>
{
};

template<typename V, typename E>
struct GraphReadAccess<StaticGraph<V, E>> : ContainerReadAccess<StaticGraph<V, E>>
{
};

template<typename G>
struct GraphReadAccess<BackwardStaticGraphView<G>> : ContainerReadAccess<BackwardStaticGraphView<G>>
{
};

}
