#pragma once

#include "graphs/backward_static_graph_view.hpp"
#include "graphs/certificates/graph_read_access.hpp"
#include "graphs/dynamic_graph.hpp"
#include "graphs/indices.hpp"
#include "graphs/static_graph.hpp"

#include <algorithm>
#include <cstdint>
#include <iterator>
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
        if (std::is_sorted(vertices.begin(), vertices.end()))
        {
            return vertices;
        }
        const std::uint64_t bound = std::uint64_t { std::max_element(vertices.begin(), vertices.end())->index } + 1;
        if (!fits_index_array(bound, vertices.size()))
        {
            std::sort(vertices.begin(), vertices.end());
            return vertices;
        }
        // Compact indices are put in order through one slot per index, which
        // costs less than comparing them; no vertex has the sentinel index.
        std::vector<VertexEntry> slots(bound, VertexEntry { missing_index, 0 });
        for (const auto& vertex : vertices)
        {
            slots[vertex.index] = vertex;
        }
        vertices.clear();
        std::ranges::copy_if(slots, std::back_inserter(vertices), [](const VertexEntry& slot) { return slot.index != missing_index; });
        return vertices;
    }

    static std::uint64_t num_edges(const G& graph) { return graph.get_num_edges(); }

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
