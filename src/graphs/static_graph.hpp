#pragma once

#include "graphs/compressed_out_rows.hpp"
#include "graphs/dense_graph_records.hpp"
#include "graphs/endpoints.hpp"
#include "graphs/errors.hpp"
#include "graphs/modification_guard.hpp"
#include "graphs/static_graph_builder.hpp"

#include <cstdint>
#include <ranges>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace talvo::graphs
{

/// Selects the constructors that fill a static graph in place, source-major.
struct SourceMajorFill
{
};

inline constexpr SourceMajorFill source_major_fill {};

/// The frozen form of a directed multigraph in compressed rows: edges grouped
/// by source, the out-edges of v being the edge indices offsets[v] to
/// offsets[v + 1] - 1 (see `CompressedOutRows`: an edge's source is found
/// from the rows). Never changes after construction but by `clear`; index
/// arguments are checked (`std::out_of_range`).
template<typename V, typename E>
class StaticGraph : public DenseGraphRecords<StaticGraph<V, E>, V, E>
{
    using Records = DenseGraphRecords<StaticGraph, V, E>;

public:
    StaticGraph() = default;

    /// Freezes `builder`, which is only read: vertices keep their indices,
    /// edges are renumbered source-major (per source in order of addition),
    /// and the properties are interned into this graph's own stores. The
    /// builder's stores already hold each property once, so every distinct
    /// property is copied once and nothing is searched, unless comparing
    /// properties runs Python code: that code may change the builder, which
    /// then stops the construction with "The graph changed during an
    /// operation on it." before the builder is read again.
    explicit StaticGraph(const StaticGraphBuilder<V, E>& builder)
    {
        const ModificationGuard builder_guard(builder);
        const auto num_vertices = builder.get_num_vertices();
        const auto num_edge_properties = builder.get_edge_properties().size();
        this->reserve_edge_records(builder.get_num_edges(), num_edge_properties == 0 ? 0 : static_cast<std::uint32_t>(num_edge_properties - 1));
        std::vector<std::uint32_t> copied_vertex_properties;
        for (const auto& vertex : builder.get_vertex_records())
        {
            this->append_vertex_copy(builder.get_vertex_properties(), vertex.property_index, copied_vertex_properties, builder_guard);
        }
        const auto builder_edges = builder.get_edge_records();
        std::vector<std::uint32_t> copied_edge_properties;
        for (VertexIndex source = 0; source < num_vertices; ++source)
        {
            m_rows.open(source, this->get_num_edges());
            for (const auto builder_edge : builder.get_out_edge_indices(source))
            {
                const auto edge = builder_edges[builder_edge];
                this->append_edge_copy(source, edge.target, builder.get_edge_properties(), edge.property_index, copied_edge_properties, builder_guard);
            }
        }
        m_rows.close(num_vertices, this->get_num_edges());
    }

    /// Adds vertices and edges to a graph being filled in place. Edges come
    /// source-major (sources never decrease), as a breadth-first expansion
    /// adds them, so the graph equals the freezing of a builder that received
    /// the same calls, without the builder's copy.
    class SourceMajorAppender
    {
    public:
        explicit SourceMajorAppender(StaticGraph& graph) noexcept : m_graph(graph) {}

        VertexIndex add_vertex(V property) { return m_graph.append_vertex(std::move(property)); }

        /// `add_vertex` for a property the caller knows no vertex to carry yet.
        VertexIndex add_distinct_vertex(V property) { return m_graph.append_distinct_vertex(std::move(property)); }

        EdgeIndex add_directed_edge(VertexIndex source, VertexIndex target, E property)
        {
            open_row(source, std::span(&target, 1));
            return m_graph.append_edge(source, target, std::move(property));
        }

        /// The position of an edge property in the graph's store, for
        /// `add_directed_edge_at`: callers adding many edges with few
        /// distinct properties look each up once.
        std::uint32_t intern_edge_property(E property) { return m_graph.intern_edge_property(std::move(property)); }

        /// `intern_edge_property` for a property the caller knows no stored
        /// one to equal, as where every edge names its own origin: stored
        /// without a search. It stays stored if no edge comes to carry it.
        std::uint32_t add_distinct_edge_property(E property) { return m_graph.append_distinct_edge_property(std::move(property)); }

        EdgeIndex add_directed_edge_at(VertexIndex source, VertexIndex target, std::uint32_t property_position)
        {
            open_row(source, std::span(&target, 1));
            return m_graph.append_edge_at(source, target, property_position);
        }

        /// `add_directed_edge_at` from `source` to each of `targets` in turn,
        /// with the property positions `property_positions` (one per target);
        /// every target is checked before any edge is added.
        void add_directed_edges_at(VertexIndex source, std::span<const VertexIndex> targets, std::span<const std::uint32_t> property_positions)
        {
            open_row(source, targets);
            m_graph.append_edges_at(source, targets, property_positions);
        }

        std::uint64_t get_num_vertices() const noexcept { return m_graph.get_num_vertices(); }
        decltype(auto) get_vertex_property(VertexIndex vertex) const { return m_graph.get_vertex_property(vertex); }

    private:
        /// Checks edges from `source` before anything is stored and starts
        /// the rows up to their source.
        void open_row(VertexIndex source, std::span<const VertexIndex> targets)
        {
            check_vertex_index(source, m_graph.get_num_vertices());
            for (const auto target : targets)
            {
                check_vertex_index(target, m_graph.get_num_vertices());
            }
            auto& rows = m_graph.m_rows;
            if (rows.is_passed(source))
            {
                throw_edges_out_of_source_order();
            }
            rows.open(source, m_graph.get_num_edges());
        }

        StaticGraph& m_graph;
    };

    /// Calls `fill` with an appender for this graph, then closes the rows.
    template<typename Fill>
    StaticGraph(SourceMajorFill, Fill&& fill)
    {
        SourceMajorAppender appender(*this);
        std::forward<Fill>(fill)(appender);
        m_rows.close(this->get_num_vertices(), this->get_num_edges());
        this->trim_edge_records();
        m_rows.trim();
    }

    /// Leaves `other` as an empty graph.
    StaticGraph(StaticGraph&& other) : Records(std::move(other)), m_rows(std::move(other.m_rows)) {}

    /// Empties the graph, as the cyclic garbage collector does to a graph
    /// whose properties refer back to it; the properties are released last.
    void clear() noexcept
    {
        m_rows.clear();
        this->clear_records();
    }

    std::span<const std::uint32_t> get_out_edge_offsets() const noexcept { return m_rows.get_offsets(); }

    /// The out-edge indices of the vertex: one contiguous run.
    std::ranges::iota_view<EdgeIndex, EdgeIndex> get_out_edge_indices(VertexIndex vertex) const
    {
        check_vertex_index(vertex, this->get_num_vertices());
        return { m_rows.row_start(vertex), m_rows.row_end(vertex) };
    }

    std::uint32_t get_out_degree(VertexIndex vertex) const { return static_cast<std::uint32_t>(get_out_edge_indices(vertex).size()); }

    std::vector<VertexIndex> get_successor_indices(VertexIndex vertex) const
    {
        return collect_endpoints(get_out_edge_indices(vertex), [targets = this->get_edge_targets()](EdgeIndex edge) { return targets[edge]; });
    }

private:
    friend Records;

    VertexIndex edge_source(EdgeIndex edge) const noexcept { return m_rows.source(edge); }
    void make_source_room(std::uint64_t end) { m_rows.make_room(end); }
    void note_edge_sources(VertexIndex source, std::uint64_t first, std::uint64_t end) noexcept { m_rows.note_edges(source, first, end); }

    CompressedOutRows m_rows;
};

}
