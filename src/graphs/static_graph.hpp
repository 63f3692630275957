#pragma once

#include "graphs/dense_graph_records.hpp"
#include "graphs/endpoints.hpp"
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
class StaticGraph : public DenseGraphRecords<StaticGraph<V, E>, V, E>
{
    using Records = DenseGraphRecords<StaticGraph, V, E>;

public:
    StaticGraph() : m_out_edge_offsets { 0 } {}

    /// Freezes `builder`, which is only read: vertices keep their indices,
    /// edges are renumbered source-major (per source in order of addition),
    /// and the properties are interned into this graph's own stores. The
    /// builder's stores already hold each property once, so every distinct
    /// property is copied once and nothing is searched.
    explicit StaticGraph(const StaticGraphBuilder<V, E>& builder)
    {
        const auto num_vertices = builder.get_num_vertices();
        this->reserve_records(num_vertices, builder.get_num_edges());
        std::vector<std::uint32_t> copied_vertex_properties;
        for (const auto& vertex : builder.get_vertex_records())
        {
            this->append_vertex_copy(builder.get_vertex_properties(), vertex.property_index, copied_vertex_properties);
        }
        m_out_edge_offsets.assign(num_vertices + 1, 0);
        const auto& out_edge_lists = builder.get_out_edge_lists();
        const auto& builder_edges = builder.get_edge_records();
        std::vector<std::uint32_t> copied_edge_properties;
        for (VertexIndex source = 0; source < num_vertices; ++source)
        {
            m_out_edge_offsets[source] = static_cast<std::uint32_t>(this->get_num_edges());
            for (const auto builder_edge : out_edge_lists[source])
            {
                const auto& edge = builder_edges[builder_edge];
                this->append_edge_copy(source, edge.target, builder.get_edge_properties(), edge.property_index, copied_edge_properties);
            }
        }
        m_out_edge_offsets[num_vertices] = static_cast<std::uint32_t>(this->get_num_edges());
    }

    /// Leaves `other` as an empty graph.
    StaticGraph(StaticGraph&& other) : Records(std::move(other)), m_out_edge_offsets(std::exchange(other.m_out_edge_offsets, { 0 })) {}

    const std::vector<std::uint32_t>& get_out_edge_offsets() const noexcept { return m_out_edge_offsets; }

    /// The out-edge indices of the vertex: one contiguous run.
    std::ranges::iota_view<EdgeIndex, EdgeIndex> get_out_edge_indices(VertexIndex vertex) const
    {
        check_vertex_index(vertex, this->get_num_vertices());
        return { m_out_edge_offsets[vertex], m_out_edge_offsets[vertex + 1] };
    }

    std::uint32_t get_out_degree(VertexIndex vertex) const { return static_cast<std::uint32_t>(get_out_edge_indices(vertex).size()); }

    std::vector<VertexIndex> get_successor_indices(VertexIndex vertex) const
    {
        return collect_endpoints(get_out_edge_indices(vertex), [this](EdgeIndex edge) { return this->get_edge_records()[edge].target; });
    }

private:
    std::vector<std::uint32_t> m_out_edge_offsets;
};

}
