#pragma once

#include "foundation/trivial_vector.hpp"
#include "graphs/edge_positions.hpp"
#include "graphs/indices.hpp"
#include "graphs/modification_guard.hpp"
#include "graphs/property_store.hpp"
#include "graphs/records.hpp"

#include <cstdint>
#include <ranges>
#include <span>
#include <utility>
#include <vector>

namespace talvo::graphs
{

/// The records and property stores of the containers whose indices are dense
/// positions (the builder and the static graph, `G`), with their checked
/// read operations. Vertices and edges are kept as compact rows of numbers (a
/// vertex's property position; an edge's target and property position, see
/// `EdgePositions`), which make up a record pointing at the container `G`
/// when one is read. `G` keeps the edges' sources its own way and provides
/// `edge_source(edge)` (noexcept, for an existing edge),
/// `make_source_room(end)` (room to note sources up to edge `end`; may
/// throw) and `note_edge_sources(source, first, end)` (noexcept after
/// `make_source_room(end)`: the edges `first` to `end - 1` are appended from
/// `source`).
template<typename G, typename V, typename E>
class DenseGraphRecords
{
public:
    using VertexProperty = V;
    using EdgeProperty = E;
    using VertexType = Vertex<G, V>;
    using EdgeType = Edge<G, E>;

    DenseGraphRecords(const DenseGraphRecords&) = delete;
    DenseGraphRecords& operator=(const DenseGraphRecords&) = delete;
    DenseGraphRecords& operator=(DenseGraphRecords&&) = delete;

    std::uint64_t get_num_vertices() const noexcept { return m_num_vertices; }
    std::uint64_t get_num_edges() const noexcept { return m_edge_targets.size(); }

    /// The records of every vertex and edge in index order, made on reading.
    auto get_vertex_records() const noexcept
    {
        return std::views::iota(VertexIndex { 0 }, static_cast<VertexIndex>(get_num_vertices())) | std::views::transform(VertexRecordAt { this });
    }

    auto get_edge_records() const noexcept
    {
        return std::views::iota(EdgeIndex { 0 }, static_cast<EdgeIndex>(get_num_edges())) | std::views::transform(EdgeRecordAt { this });
    }

    /// The target of every edge, by edge index.
    std::span<const VertexIndex> get_edge_targets() const noexcept { return m_edge_targets; }

    VertexType get_vertex(VertexIndex vertex) const
    {
        check_vertex_index(vertex, get_num_vertices());
        return vertex_record(vertex);
    }

    EdgeType get_edge(EdgeIndex edge) const
    {
        check_edge_index(edge, get_num_edges());
        return edge_record(edge);
    }

    VertexIndex get_source(EdgeIndex edge) const
    {
        check_edge_index(edge, get_num_edges());
        return container()->edge_source(edge);
    }

    VertexIndex get_target(EdgeIndex edge) const
    {
        check_edge_index(edge, get_num_edges());
        return m_edge_targets[edge];
    }

    VertexIndex source_of(const EdgeType& edge) const noexcept { return edge.source; }
    VertexIndex target_of(const EdgeType& edge) const noexcept { return edge.target; }

    /// A reference into the store, or a new value where the store makes its
    /// properties on reading (see `PropertyValues`); likewise below.
    decltype(auto) get_vertex_property(VertexIndex vertex) const
    {
        check_vertex_index(vertex, get_num_vertices());
        return m_vertex_properties[vertex_position(vertex)];
    }

    decltype(auto) get_edge_property(EdgeIndex edge) const
    {
        check_edge_index(edge, get_num_edges());
        return m_edge_properties[m_edge_positions[edge]];
    }

    const PropertyStore<V>& get_vertex_properties() const noexcept { return m_vertex_properties; }
    const PropertyStore<E>& get_edge_properties() const noexcept { return m_edge_properties; }

    /// Changes with every appended vertex or edge, every clearing and when
    /// the container is moved from.
    const std::uint64_t& get_generation() const noexcept { return m_generation; }

protected:
    DenseGraphRecords() = default;

    /// Leaves `other` without records and with empty stores.
    DenseGraphRecords(DenseGraphRecords&& other) :
        m_num_vertices(std::exchange(other.m_num_vertices, 0)),
        m_vertex_positions(std::move(other.m_vertex_positions)),
        m_edge_targets(std::move(other.m_edge_targets)),
        m_edge_positions(std::move(other.m_edge_positions)),
        m_vertex_properties(std::move(other.m_vertex_properties)),
        m_edge_properties(std::move(other.m_edge_properties))
    {
        ++other.m_generation;
    }

    ~DenseGraphRecords() = default;

    const G* container() const noexcept { return static_cast<const G*>(this); }
    G* container() noexcept { return static_cast<G*>(this); }

    /// Appending interns the property first, which may run Python code (a
    /// property's `__eq__`); a change that code makes to this container stops
    /// the append with "The graph changed during an operation on it." before
    /// anything is appended.
    VertexIndex append_vertex(V property)
    {
        return push_vertex([&] { return m_vertex_properties.intern(std::move(property), ModificationGuard(m_generation)).first; });
    }

    /// Appends a vertex whose property the caller knows no vertex of this
    /// container to carry; the store takes it without a search.
    VertexIndex append_distinct_vertex(V property)
    {
        return push_vertex([&] { return m_vertex_properties.append_distinct(std::move(property)); });
    }

    /// Appends a vertex carrying the property at `source_position` of
    /// `source`, whose container `source_guard` watches; see
    /// `PropertyStore::copy_from` for `copied`.
    VertexIndex append_vertex_copy(const PropertyStore<V>& source,
                                   std::uint32_t source_position,
                                   std::vector<std::uint32_t>& copied,
                                   const ModificationGuard& source_guard)
    {
        return push_vertex([&] { return m_vertex_properties.copy_from(source, source_position, copied, source_guard); });
    }

    EdgeIndex append_edge(VertexIndex source, VertexIndex target, E property)
    {
        return push_edge(source, target, [&] { return intern_edge_property(std::move(property)); });
    }

    /// The position of `property` in the edge store, stored on first sight.
    std::uint32_t intern_edge_property(E property) { return m_edge_properties.intern(std::move(property), ModificationGuard(m_generation)).first; }

    /// The position of `property`, which the caller knows the edge store to
    /// lack, stored there without a search.
    std::uint32_t append_distinct_edge_property(E property) { return m_edge_properties.append_distinct(std::move(property)); }

    /// Appends an edge carrying the property at `position` of the edge store.
    EdgeIndex append_edge_at(VertexIndex source, VertexIndex target, std::uint32_t position)
    {
        return push_edge(source, target, [&] { return position; });
    }

    /// Appends an edge from `source` to each of `targets` in turn, the i-th
    /// carrying the property at `positions[i]` of the edge store (as many as
    /// `targets`): all of them or, when the indices or the memory run out,
    /// none.
    void append_edges_at(VertexIndex source, std::span<const VertexIndex> targets, std::span<const std::uint32_t> positions)
    {
        const auto first = get_num_edges();
        if (targets.size() > missing_index)
        {
            throw_indices_exhausted("Edge");
        }
        require_fresh_indices(static_cast<std::uint32_t>(first), 0, static_cast<std::uint32_t>(targets.size()), "Edge");
        const auto end = first + targets.size();
        positions = positions.first(targets.size());
        container()->make_source_room(end);
        m_edge_targets.make_room(end);
        m_edge_positions.make_room(end, EdgePositions::largest(positions));
        ++m_generation;
        container()->note_edge_sources(source, first, end);
        m_edge_targets.append(targets);
        m_edge_positions.append(positions);
    }

    /// Appends an edge carrying the property at `source_position` of `source`.
    EdgeIndex append_edge_copy(VertexIndex source_vertex,
                               VertexIndex target,
                               const PropertyStore<E>& source,
                               std::uint32_t source_position,
                               std::vector<std::uint32_t>& copied,
                               const ModificationGuard& source_guard)
    {
        return push_edge(source_vertex, target, [&] { return m_edge_properties.copy_from(source, source_position, copied, source_guard); });
    }

    /// Empties the records and the stores; the properties are released last,
    /// when the container is already empty.
    void clear_records() noexcept
    {
        ++m_generation;
        m_num_vertices = 0;
        m_vertex_positions.clear();
        m_edge_targets.clear();
        m_edge_positions.clear();
        const auto released_vertex_properties = m_vertex_properties.release();
        const auto released_edge_properties = m_edge_properties.release();
    }

    /// Gives back the resident memory of the edge rows past the edges, once
    /// no more are added.
    void trim_edge_records() noexcept
    {
        m_edge_targets.trim();
        m_edge_positions.trim();
    }

    /// Room for `num_edges` edges whose property positions reach at most
    /// `largest_position`.
    void reserve_edge_records(std::uint64_t num_edges, std::uint32_t largest_position)
    {
        m_edge_targets.reserve(num_edges);
        m_edge_positions.reserve(num_edges, largest_position);
    }

private:
    /// Takes the next vertex index, then stores the property: an exhausted
    /// index range leaves the store as it was.
    template<typename StoreProperty>
    VertexIndex push_vertex(StoreProperty&& store_property)
    {
        require_fresh_indices(static_cast<std::uint32_t>(get_num_vertices()), 0, 1, "Vertex");
        const auto property_index = store_property();
        ++m_generation;
        const auto vertex = static_cast<VertexIndex>(get_num_vertices());
        if (!m_vertex_positions.empty() || property_index != vertex)
        {
            keep_vertex_positions(vertex);
            m_vertex_positions.push_back(property_index);
        }
        m_num_vertices = vertex + 1;
        return vertex;
    }

    template<typename StoreProperty>
    EdgeIndex push_edge(VertexIndex source, VertexIndex target, StoreProperty&& store_property)
    {
        require_fresh_indices(static_cast<std::uint32_t>(get_num_edges()), 0, 1, "Edge");
        const auto property_index = store_property();
        ++m_generation;
        const auto edge = static_cast<EdgeIndex>(get_num_edges());
        // Room in every row first: a failed growth leaves the rows alike.
        container()->make_source_room(edge + std::size_t { 1 });
        m_edge_targets.make_room(edge + std::size_t { 1 });
        m_edge_positions.make_room(edge + std::size_t { 1 }, property_index);
        container()->note_edge_sources(source, edge, edge + std::size_t { 1 });
        m_edge_targets.push_back(target);
        m_edge_positions.push_back(property_index);
        return edge;
    }

    /// The property position of a vertex: its own index until a vertex
    /// carried another one, which most containers of distinct properties
    /// never see.
    std::uint32_t vertex_position(VertexIndex vertex) const noexcept { return m_vertex_positions.empty() ? vertex : m_vertex_positions[vertex]; }

    /// Writes out the positions of the first `num_vertices` vertices, which
    /// carry their own indices, unless they are kept already.
    void keep_vertex_positions(VertexIndex num_vertices)
    {
        if (m_vertex_positions.empty())
        {
            m_vertex_positions.reserve(num_vertices + std::size_t { 1 });
            for (VertexIndex vertex = 0; vertex < num_vertices; ++vertex)
            {
                m_vertex_positions.push_back(vertex);
            }
        }
    }

    VertexType vertex_record(VertexIndex vertex) const noexcept { return VertexType { container(), vertex, vertex_position(vertex) }; }

    EdgeType edge_record(EdgeIndex edge) const noexcept
    {
        return EdgeType { container(), edge, container()->edge_source(edge), m_edge_targets[edge], m_edge_positions[edge] };
    }

    struct VertexRecordAt
    {
        const DenseGraphRecords* records;
        VertexType operator()(VertexIndex vertex) const noexcept { return records->vertex_record(vertex); }
    };

    struct EdgeRecordAt
    {
        const DenseGraphRecords* records;
        EdgeType operator()(EdgeIndex edge) const noexcept { return records->edge_record(edge); }
    };

    VertexIndex m_num_vertices = 0;
    /// Empty while every vertex carries the property at its own index.
    zub::TrivialVector<std::uint32_t> m_vertex_positions;
    zub::TrivialVector<VertexIndex> m_edge_targets;
    EdgePositions m_edge_positions;
    PropertyStore<V> m_vertex_properties;
    PropertyStore<E> m_edge_properties;
    std::uint64_t m_generation = 0;
};

}
