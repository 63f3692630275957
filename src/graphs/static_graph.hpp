#pragma once

#include "graphs/indices.hpp"
#include "graphs/property_store.hpp"
#include "graphs/records.hpp"
#include "graphs/static_graph_builder.hpp"

#include <cstdint>
#include <ranges>
#include <utility>
#include <vector>

namespace talvo::graphs
{

/// The frozen form of a directed multigraph in compressed rows: edges grouped
/// by source, the out-edges of v being the edge indices offsets[v] to
/// offsets[v + 1] - 1. Never changes after construction; index arguments are
/// checked (`std::out_of_range`).
template<typename V, typename E>
class StaticGraph
{
public:
    using VertexProperty = V;
    using EdgeProperty = E;
    using VertexType = Vertex<StaticGraph, V>;
    using EdgeType = Edge<StaticGraph, E>;

    StaticGraph() : m_out_edge_offsets { 0 } {}

    /// Freezes `builder`, which is only read: vertices keep their indices,
    /// edges are renumbered source-major (per source in order of addition),
    /// and the properties are interned into this graph's own stores.
    explicit StaticGraph(const StaticGraphBuilder<V, E>& builder)
    {
        const auto num_vertices = builder.get_num_vertices();
        m_vertices.reserve(num_vertices);
        m_edges.reserve(builder.get_num_edges());
        for (const auto& vertex : builder.get_vertex_records())
        {
            const auto property_index = m_vertex_properties.intern(vertex.get_property()).first;
            m_vertices.push_back(VertexType { this, vertex.index, property_index });
        }
        m_out_edge_offsets.assign(num_vertices + 1, 0);
        std::uint32_t next_edge = 0;
        const auto& out_edge_lists = builder.get_out_edge_lists();
        const auto& builder_edges = builder.get_edge_records();
        for (VertexIndex source = 0; source < num_vertices; ++source)
        {
            m_out_edge_offsets[source] = next_edge;
            for (const auto builder_edge : out_edge_lists[source])
            {
                const auto& edge = builder_edges[builder_edge];
                const auto property_index = m_edge_properties.intern(edge.get_property()).first;
                m_edges.push_back(EdgeType { this, next_edge, source, edge.target, property_index });
                ++next_edge;
            }
        }
        m_out_edge_offsets[num_vertices] = next_edge;
    }

    StaticGraph(const StaticGraph&) = delete;
    StaticGraph& operator=(const StaticGraph&) = delete;
    StaticGraph& operator=(StaticGraph&&) = delete;

    /// Leaves `other` as an empty graph; the records are re-pointed here.
    StaticGraph(StaticGraph&& other) :
        m_vertices(std::exchange(other.m_vertices, {})),
        m_edges(std::exchange(other.m_edges, {})),
        m_vertex_properties(std::move(other.m_vertex_properties)),
        m_edge_properties(std::move(other.m_edge_properties)),
        m_out_edge_offsets(std::exchange(other.m_out_edge_offsets, { 0 }))
    {
        repoint_records(m_vertices, this);
        repoint_records(m_edges, this);
    }

    std::uint64_t get_num_vertices() const noexcept { return m_vertices.size(); }
    std::uint64_t get_num_edges() const noexcept { return m_edges.size(); }

    const std::vector<VertexType>& get_vertex_records() const noexcept { return m_vertices; }
    const std::vector<EdgeType>& get_edge_records() const noexcept { return m_edges; }
    const std::vector<std::uint32_t>& get_out_edge_offsets() const noexcept { return m_out_edge_offsets; }

    const VertexType& get_vertex(VertexIndex vertex) const
    {
        check_vertex_index(vertex, m_vertices.size());
        return m_vertices[vertex];
    }

    const EdgeType& get_edge(EdgeIndex edge) const
    {
        check_edge_index(edge, m_edges.size());
        return m_edges[edge];
    }

    VertexIndex get_source(EdgeIndex edge) const { return get_edge(edge).source; }
    VertexIndex get_target(EdgeIndex edge) const { return get_edge(edge).target; }
    VertexIndex source_of(const EdgeType& edge) const noexcept { return edge.source; }
    VertexIndex target_of(const EdgeType& edge) const noexcept { return edge.target; }

    const V& get_vertex_property(VertexIndex vertex) const { return get_vertex(vertex).get_property(); }
    const E& get_edge_property(EdgeIndex edge) const { return get_edge(edge).get_property(); }

    /// The out-edge indices of the vertex: one contiguous run.
    std::ranges::iota_view<EdgeIndex, EdgeIndex> get_out_edge_indices(VertexIndex vertex) const
    {
        check_vertex_index(vertex, m_vertices.size());
        return { m_out_edge_offsets[vertex], m_out_edge_offsets[vertex + 1] };
    }

    std::uint32_t get_out_degree(VertexIndex vertex) const { return static_cast<std::uint32_t>(get_out_edge_indices(vertex).size()); }

    std::vector<VertexIndex> get_successor_indices(VertexIndex vertex) const
    {
        const auto edges = get_out_edge_indices(vertex);
        std::vector<VertexIndex> successors;
        successors.reserve(edges.size());
        for (const auto edge : edges)
        {
            successors.push_back(m_edges[edge].target);
        }
        return successors;
    }

    const PropertyStore<V>& get_vertex_properties() const noexcept { return m_vertex_properties; }
    const PropertyStore<E>& get_edge_properties() const noexcept { return m_edge_properties; }

private:
    std::vector<VertexType> m_vertices;
    std::vector<EdgeType> m_edges;
    PropertyStore<V> m_vertex_properties;
    PropertyStore<E> m_edge_properties;
    std::vector<std::uint32_t> m_out_edge_offsets;
};

}
