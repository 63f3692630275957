#pragma once

#include "foundation/trivial_vector.hpp"
#include "graphs/dense_graph_records.hpp"
#include "graphs/edge_rows.hpp"
#include "graphs/endpoints.hpp"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace talvo::graphs
{

/// Collects a directed multigraph in the order of addition, for freezing into
/// a static graph. Indices are dense positions; every index argument is
/// checked (`std::out_of_range`) before anything is read or changed. Each
/// vertex's out-edges and in-edges, in order of addition, are grouped from
/// the edge records when first read after a change.
template<typename V, typename E>
class StaticGraphBuilder : public DenseGraphRecords<StaticGraphBuilder<V, E>, V, E>
{
    using Records = DenseGraphRecords<StaticGraphBuilder, V, E>;

public:
    StaticGraphBuilder() = default;
    StaticGraphBuilder(StaticGraphBuilder&& other) : Records(std::move(other)), m_edge_sources(std::move(other.m_edge_sources))
    {
        other.invalidate_edge_rows();
    }

    VertexIndex add_vertex(V property)
    {
        const auto vertex = this->append_vertex(std::move(property));
        invalidate_edge_rows();
        return vertex;
    }

    EdgeIndex add_directed_edge(VertexIndex source, VertexIndex target, E property)
    {
        check_vertex_index(source, this->get_num_vertices());
        check_vertex_index(target, this->get_num_vertices());
        const auto edge = this->append_edge(source, target, std::move(property));
        invalidate_edge_rows();
        return edge;
    }

    /// Adds lhs -> rhs, then rhs -> lhs, sharing one stored property; the two
    /// indices are consecutive. Adds both or, on failure, neither.
    std::pair<EdgeIndex, EdgeIndex> add_undirected_edge(VertexIndex lhs, VertexIndex rhs, E property)
    {
        check_vertex_index(lhs, this->get_num_vertices());
        check_vertex_index(rhs, this->get_num_vertices());
        require_fresh_indices(static_cast<std::uint32_t>(this->get_num_edges()), 0, 2, "Edge");
        const auto property_index = this->intern_edge_property(std::move(property));
        const auto forward = this->append_edge_at(lhs, rhs, property_index);
        const auto backward = this->append_edge_at(rhs, lhs, property_index);
        invalidate_edge_rows();
        return { forward, backward };
    }

    void clear() noexcept
    {
        invalidate_edge_rows();
        m_edge_sources.clear();
        this->clear_records();
    }

    /// The source of every edge, by edge index.
    std::span<const VertexIndex> get_edge_sources() const noexcept { return m_edge_sources; }

    std::span<const EdgeIndex> get_out_edge_indices(VertexIndex vertex) const
    {
        check_vertex_index(vertex, this->get_num_vertices());
        return m_out_rows.row(vertex, this->get_edge_sources(), this->get_num_vertices());
    }

    std::span<const EdgeIndex> get_in_edge_indices(VertexIndex vertex) const
    {
        check_vertex_index(vertex, this->get_num_vertices());
        return m_in_rows.row(vertex, this->get_edge_targets(), this->get_num_vertices());
    }

    std::uint32_t get_out_degree(VertexIndex vertex) const { return static_cast<std::uint32_t>(get_out_edge_indices(vertex).size()); }
    std::uint32_t get_in_degree(VertexIndex vertex) const { return static_cast<std::uint32_t>(get_in_edge_indices(vertex).size()); }

    std::vector<VertexIndex> get_successor_indices(VertexIndex vertex) const
    {
        return collect_endpoints(get_out_edge_indices(vertex), [targets = this->get_edge_targets()](EdgeIndex edge) { return targets[edge]; });
    }

    std::vector<VertexIndex> get_predecessor_indices(VertexIndex vertex) const
    {
        return collect_endpoints(get_in_edge_indices(vertex), [sources = this->get_edge_sources()](EdgeIndex edge) { return sources[edge]; });
    }

private:
    friend Records;

    VertexIndex edge_source(EdgeIndex edge) const noexcept { return m_edge_sources[edge]; }
    void make_source_room(std::uint64_t end) { m_edge_sources.make_room(end); }
    void note_edge_sources(VertexIndex source, std::uint64_t, std::uint64_t end) noexcept { m_edge_sources.resize(end, source); }

    void invalidate_edge_rows() noexcept
    {
        m_out_rows.invalidate();
        m_in_rows.invalidate();
    }

    zub::TrivialVector<VertexIndex> m_edge_sources;
    CachedEdgeRows m_out_rows;
    CachedEdgeRows m_in_rows;
};

}
