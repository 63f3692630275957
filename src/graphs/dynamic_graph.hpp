#pragma once

#include "foundation/checked_lookup.hpp"
#include "foundation/hash.hpp"
#include "graphs/endpoints.hpp"
#include "graphs/indices.hpp"
#include "graphs/modification_guard.hpp"
#include "graphs/property_store.hpp"
#include "graphs/records.hpp"

#include <boost/unordered/unordered_flat_map.hpp>
#include <boost/unordered/unordered_flat_set.hpp>

#include <cstdint>
#include <ranges>
#include <utility>
#include <vector>

namespace talvo::graphs
{

using EdgeIndexSet = boost::unordered_flat_set<EdgeIndex, zub::Hash<unsigned int>, zub::EqualTo<unsigned int>>;

/// A mutable directed multigraph: vertices and edges can be added and removed
/// in any order, and removed indices are handed out again, most recently
/// freed first. Reads and removals by an index the graph does not hold fail
/// with the checked look-up's `std::out_of_range`, before anything changes.
template<typename V, typename E>
class DynamicGraph
{
public:
    using VertexProperty = V;
    using EdgeProperty = E;
    using VertexType = Vertex<DynamicGraph, V>;
    using EdgeType = Edge<DynamicGraph, E>;
    using VertexTable = boost::unordered_flat_map<VertexIndex, VertexType, zub::Hash<unsigned int>, zub::EqualTo<unsigned int>>;
    using EdgeTable = boost::unordered_flat_map<EdgeIndex, EdgeType, zub::Hash<unsigned int>, zub::EqualTo<unsigned int>>;
    using AdjacencyTable = boost::unordered_flat_map<VertexIndex, EdgeIndexSet, zub::Hash<unsigned int>, zub::EqualTo<unsigned int>>;

    DynamicGraph() = default;
    DynamicGraph(const DynamicGraph&) = delete;
    DynamicGraph& operator=(const DynamicGraph&) = delete;
    DynamicGraph& operator=(DynamicGraph&&) = delete;

    /// Leaves `other` empty and usable; the records are re-pointed here.
    DynamicGraph(DynamicGraph&& other) :
        m_vertices(std::exchange(other.m_vertices, {})),
        m_free_vertex_indices(std::exchange(other.m_free_vertex_indices, {})),
        m_next_vertex_index(std::exchange(other.m_next_vertex_index, 0)),
        m_edges(std::exchange(other.m_edges, {})),
        m_free_edge_indices(std::exchange(other.m_free_edge_indices, {})),
        m_next_edge_index(std::exchange(other.m_next_edge_index, 0)),
        m_vertex_properties(std::move(other.m_vertex_properties)),
        m_edge_properties(std::move(other.m_edge_properties)),
        m_out_edges(std::exchange(other.m_out_edges, {})),
        m_in_edges(std::exchange(other.m_in_edges, {}))
    {
        ++other.m_generation;
        repoint_records(m_vertices | std::views::values, this);
        repoint_records(m_edges | std::views::values, this);
    }

    /// Adding a vertex or an edge first interns its property, which may run
    /// Python code (a property's `__eq__`); a change that code makes to this
    /// graph stops the addition with "The graph changed during an operation
    /// on it." before anything is added. The rest runs no foreign code.
    VertexIndex add_vertex(V property)
    {
        require_fresh_indices(m_next_vertex_index, m_free_vertex_indices.size(), 1, "Vertex");
        const auto property_index = m_vertex_properties.intern(std::move(property), ModificationGuard(m_generation)).first;
        ++m_generation;
        const auto vertex = take_index(m_free_vertex_indices, m_next_vertex_index, "Vertex");
        m_vertices.insert_or_assign(vertex, VertexType { this, vertex, property_index });
        m_out_edges[vertex].clear();
        m_in_edges[vertex].clear();
        return vertex;
    }

    /// Both endpoints are looked up before anything is taken or stored.
    EdgeIndex add_directed_edge(VertexIndex source, VertexIndex target, E property)
    {
        require_vertex(source);
        require_vertex(target);
        require_fresh_indices(m_next_edge_index, m_free_edge_indices.size(), 1, "Edge");
        return insert_edge(source, target, intern_edge_property(std::move(property)));
    }

    /// Adds lhs -> rhs, then rhs -> lhs, sharing one stored property; adds
    /// both or, on failure, neither.
    std::pair<EdgeIndex, EdgeIndex> add_undirected_edge(VertexIndex lhs, VertexIndex rhs, E property)
    {
        require_vertex(lhs);
        require_vertex(rhs);
        require_fresh_indices(m_next_edge_index, m_free_edge_indices.size(), 2, "Edge");
        const auto property_index = intern_edge_property(std::move(property));
        const auto forward = insert_edge(lhs, rhs, property_index);
        const auto backward = insert_edge(rhs, lhs, property_index);
        return { forward, backward };
    }

    /// The edge's property stays stored.
    void remove_edge(EdgeIndex edge)
    {
        const auto& record = zub::checked_at(m_edges, edge);
        const auto source = record.source;
        const auto target = record.target;
        ++m_generation;
        m_out_edges.find(source)->second.erase(edge);
        m_in_edges.find(target)->second.erase(edge);
        m_edges.erase(edge);
        m_free_edge_indices.push_back(edge);
    }

    /// Removes every edge at the vertex once (a self-loop too), then the vertex.
    void remove_vertex(VertexIndex vertex)
    {
        const auto& out_edges = zub::checked_at(m_out_edges, vertex);
        const auto& in_edges = zub::checked_at(m_in_edges, vertex);
        EdgeIndexSet incident(out_edges.begin(), out_edges.end());
        incident.insert(in_edges.begin(), in_edges.end());
        for (const auto edge : incident)
        {
            remove_edge(edge);
        }
        ++m_generation;
        m_out_edges.erase(vertex);
        m_in_edges.erase(vertex);
        m_vertices.erase(vertex);
        m_free_vertex_indices.push_back(vertex);
    }

    bool contains_vertex(VertexIndex vertex) const { return m_vertices.contains(vertex); }
    bool contains_edge(EdgeIndex edge) const { return m_edges.contains(edge); }

    /// Empties the graph and both property stores; indices start again at 0.
    /// The properties are released last, when the graph is already empty.
    void clear() noexcept
    {
        ++m_generation;
        m_vertices.clear();
        m_free_vertex_indices.clear();
        m_next_vertex_index = 0;
        m_edges.clear();
        m_free_edge_indices.clear();
        m_next_edge_index = 0;
        m_out_edges.clear();
        m_in_edges.clear();
        const auto released_vertex_properties = m_vertex_properties.release();
        const auto released_edge_properties = m_edge_properties.release();
    }

    std::uint64_t get_num_vertices() const noexcept { return m_vertices.size(); }
    std::uint64_t get_num_edges() const noexcept { return m_edges.size(); }

    const VertexTable& get_vertex_table() const noexcept { return m_vertices; }
    const EdgeTable& get_edge_table() const noexcept { return m_edges; }
    auto get_vertex_records() const { return m_vertices | std::views::values; }
    auto get_edge_records() const { return m_edges | std::views::values; }

    const VertexType& get_vertex(VertexIndex vertex) const { return zub::checked_at(m_vertices, vertex); }
    const EdgeType& get_edge(EdgeIndex edge) const { return zub::checked_at(m_edges, edge); }

    VertexIndex get_source(EdgeIndex edge) const { return get_edge(edge).source; }
    VertexIndex get_target(EdgeIndex edge) const { return get_edge(edge).target; }
    VertexIndex source_of(const EdgeType& edge) const noexcept { return edge.source; }
    VertexIndex target_of(const EdgeType& edge) const noexcept { return edge.target; }

    decltype(auto) get_vertex_property(VertexIndex vertex) const { return get_vertex(vertex).get_property(); }
    decltype(auto) get_edge_property(EdgeIndex edge) const { return get_edge(edge).get_property(); }

    const EdgeIndexSet& get_out_edge_indices(VertexIndex vertex) const { return zub::checked_at(m_out_edges, vertex); }
    const EdgeIndexSet& get_in_edge_indices(VertexIndex vertex) const { return zub::checked_at(m_in_edges, vertex); }
    std::uint32_t get_out_degree(VertexIndex vertex) const { return static_cast<std::uint32_t>(get_out_edge_indices(vertex).size()); }
    std::uint32_t get_in_degree(VertexIndex vertex) const { return static_cast<std::uint32_t>(get_in_edge_indices(vertex).size()); }

    /// The targets of the out-edges, one per edge, in out-edge set order.
    std::vector<VertexIndex> get_successor_indices(VertexIndex vertex) const
    {
        return collect_endpoints(get_out_edge_indices(vertex), [this](EdgeIndex edge) { return m_edges.find(edge)->second.target; });
    }

    /// The sources of the in-edges, one per edge, in in-edge set order.
    std::vector<VertexIndex> get_predecessor_indices(VertexIndex vertex) const
    {
        return collect_endpoints(get_in_edge_indices(vertex), [this](EdgeIndex edge) { return m_edges.find(edge)->second.source; });
    }

    const PropertyStore<V>& get_vertex_properties() const noexcept { return m_vertex_properties; }
    const PropertyStore<E>& get_edge_properties() const noexcept { return m_edge_properties; }

    /// Changes with every modification (and when the graph is moved from), so
    /// that iterators over the live tables can tell that they went stale.
    const std::uint64_t& get_generation() const noexcept { return m_generation; }

private:
    void require_vertex(VertexIndex vertex) const { zub::checked_at(m_vertices, vertex); }

    std::uint32_t intern_edge_property(E property) { return m_edge_properties.intern(std::move(property), ModificationGuard(m_generation)).first; }

    /// Adds an edge between checked endpoints carrying a stored property.
    EdgeIndex insert_edge(VertexIndex source, VertexIndex target, std::uint32_t property_index)
    {
        ++m_generation;
        const auto edge = take_index(m_free_edge_indices, m_next_edge_index, "Edge");
        m_edges.insert_or_assign(edge, EdgeType { this, edge, source, target, property_index });
        m_out_edges.find(source)->second.insert(edge);
        m_in_edges.find(target)->second.insert(edge);
        return edge;
    }

    VertexTable m_vertices;
    std::vector<VertexIndex> m_free_vertex_indices;
    VertexIndex m_next_vertex_index = 0;
    EdgeTable m_edges;
    std::vector<EdgeIndex> m_free_edge_indices;
    EdgeIndex m_next_edge_index = 0;
    PropertyStore<V> m_vertex_properties;
    PropertyStore<E> m_edge_properties;
    AdjacencyTable m_out_edges;
    AdjacencyTable m_in_edges;
    std::uint64_t m_generation = 0;
};

}
