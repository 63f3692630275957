#pragma once

#include "graphs/edge_rows.hpp"
#include "graphs/endpoints.hpp"
#include "graphs/indices.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace talvo::graphs
{

/// A static graph seen with every edge reversed, without copying it: the
/// view's out-edges of v are the graph's in-edges of v (ascending edge index),
/// kept as compressed rows beside the graph. Vertex and edge indices and
/// properties are the graph's own. The graph must outlive the view.
template<typename G>
class BackwardStaticGraphView
{
public:
    using Graph = G;
    using VertexProperty = typename G::VertexProperty;
    using EdgeProperty = typename G::EdgeProperty;
    using VertexType = typename G::VertexType;
    using EdgeType = typename G::EdgeType;

    explicit BackwardStaticGraphView(const G& graph) : m_graph(&graph) { compute_in_edges(); }

    /// The graph's edge indices grouped by target.
    void compute_in_edges()
    {
        group_edges_by_endpoint(m_graph->get_edge_targets(), m_graph->get_num_vertices(), m_in_edges, m_in_edge_offsets);
    }

    const G& get_graph() const noexcept { return *m_graph; }
    const std::vector<EdgeIndex>& get_in_edges() const noexcept { return m_in_edges; }
    const std::vector<std::uint32_t>& get_in_edge_offsets() const noexcept { return m_in_edge_offsets; }

    /// The graph's generation: the view changes with its graph.
    const std::uint64_t& get_generation() const noexcept { return m_graph->get_generation(); }

    std::uint64_t get_num_vertices() const noexcept { return m_graph->get_num_vertices(); }
    std::uint64_t get_num_edges() const noexcept { return m_graph->get_num_edges(); }

    auto get_vertex_records() const noexcept { return m_graph->get_vertex_records(); }
    auto get_edge_records() const noexcept { return m_graph->get_edge_records(); }

    VertexIndex get_source(EdgeIndex edge) const { return m_graph->get_target(edge); }
    VertexIndex get_target(EdgeIndex edge) const { return m_graph->get_source(edge); }
    VertexIndex source_of(const EdgeType& edge) const noexcept { return edge.target; }
    VertexIndex target_of(const EdgeType& edge) const noexcept { return edge.source; }

    decltype(auto) get_vertex_property(VertexIndex vertex) const { return m_graph->get_vertex_property(vertex); }
    decltype(auto) get_edge_property(EdgeIndex edge) const { return m_graph->get_edge_property(edge); }

    /// The graph's in-edges of the vertex, ascending.
    std::span<const EdgeIndex> get_out_edge_indices(VertexIndex vertex) const
    {
        check_vertex_index(vertex, get_num_vertices());
        return std::span<const EdgeIndex>(m_in_edges).subspan(m_in_edge_offsets[vertex], m_in_edge_offsets[vertex + 1] - m_in_edge_offsets[vertex]);
    }

    std::uint32_t get_out_degree(VertexIndex vertex) const { return static_cast<std::uint32_t>(get_out_edge_indices(vertex).size()); }

    /// The graph's sources of the vertex's in-edges, in slice order.
    std::vector<VertexIndex> get_successor_indices(VertexIndex vertex) const
    {
        return collect_endpoints(get_out_edge_indices(vertex), [graph = m_graph](EdgeIndex edge) { return graph->get_source(edge); });
    }

private:
    const G* m_graph;
    std::vector<EdgeIndex> m_in_edges;
    std::vector<std::uint32_t> m_in_edge_offsets;
};

}
