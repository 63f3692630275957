#pragma once

#include "graphs/indices.hpp"
#include "graphs/property_store.hpp"
#include "graphs/records.hpp"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace talvo::graphs
{

/// Collects a directed multigraph in the order of addition, for freezing into
/// a static graph. Indices are dense positions; every index argument is
/// checked (`std::out_of_range`) before anything is read or changed.
template<typename V, typename E>
class StaticGraphBuilder
{
public:
    using VertexProperty = V;
    using EdgeProperty = E;
    using VertexType = Vertex<StaticGraphBuilder, V>;
    using EdgeType = Edge<StaticGraphBuilder, E>;

    StaticGraphBuilder() = default;
    StaticGraphBuilder(const StaticGraphBuilder&) = delete;
    StaticGraphBuilder& operator=(const StaticGraphBuilder&) = delete;
    StaticGraphBuilder& operator=(StaticGraphBuilder&&) = delete;

    StaticGraphBuilder(StaticGraphBuilder&& other) :
        m_vertices(std::exchange(other.m_vertices, {})),
        m_edges(std::exchange(other.m_edges, {})),
        m_out_edges(std::exchange(other.m_out_edges, {})),
        m_in_edges(std::exchange(other.m_in_edges, {})),
        m_vertex_properties(std::move(other.m_vertex_properties)),
        m_edge_properties(std::move(other.m_edge_properties))
    {
        repoint_records(m_vertices, this);
        repoint_records(m_edges, this);
    }

    VertexIndex add_vertex(V property)
    {
        require_fresh_indices(static_cast<std::uint32_t>(m_vertices.size()), 0, 1, "Vertex");
        const auto property_index = m_vertex_properties.intern(std::move(property)).first;
        const auto vertex = static_cast<VertexIndex>(m_vertices.size());
        m_vertices.push_back(VertexType { this, vertex, property_index });
        m_out_edges.emplace_back();
        m_in_edges.emplace_back();
        return vertex;
    }

    EdgeIndex add_directed_edge(VertexIndex source, VertexIndex target, E property)
    {
        check_vertex_index(source, m_vertices.size());
        check_vertex_index(target, m_vertices.size());
        require_fresh_indices(static_cast<std::uint32_t>(m_edges.size()), 0, 1, "Edge");
        const auto property_index = m_edge_properties.intern(std::move(property)).first;
        const auto edge = static_cast<EdgeIndex>(m_edges.size());
        m_edges.push_back(EdgeType { this, edge, source, target, property_index });
        m_out_edges[source].push_back(edge);
        m_in_edges[target].push_back(edge);
        return edge;
    }

    /// Adds lhs -> rhs, then rhs -> lhs, sharing one stored property; the two
    /// indices are consecutive.
    std::pair<EdgeIndex, EdgeIndex> add_undirected_edge(VertexIndex lhs, VertexIndex rhs, E property)
    {
        check_vertex_index(lhs, m_vertices.size());
        check_vertex_index(rhs, m_vertices.size());
        require_fresh_indices(static_cast<std::uint32_t>(m_edges.size()), 0, 2, "Edge");
        const auto forward = add_directed_edge(lhs, rhs, property);
        const auto backward = add_directed_edge(rhs, lhs, std::move(property));
        return { forward, backward };
    }

    void clear()
    {
        m_vertices.clear();
        m_edges.clear();
        m_out_edges.clear();
        m_in_edges.clear();
        m_vertex_properties.clear();
        m_edge_properties.clear();
    }

    std::uint64_t get_num_vertices() const noexcept { return m_vertices.size(); }
    std::uint64_t get_num_edges() const noexcept { return m_edges.size(); }

    const std::vector<VertexType>& get_vertex_records() const noexcept { return m_vertices; }
    const std::vector<EdgeType>& get_edge_records() const noexcept { return m_edges; }
    const std::vector<std::vector<EdgeIndex>>& get_out_edge_lists() const noexcept { return m_out_edges; }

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

    std::span<const EdgeIndex> get_out_edge_indices(VertexIndex vertex) const
    {
        check_vertex_index(vertex, m_vertices.size());
        return m_out_edges[vertex];
    }

    std::span<const EdgeIndex> get_in_edge_indices(VertexIndex vertex) const
    {
        check_vertex_index(vertex, m_vertices.size());
        return m_in_edges[vertex];
    }

    std::uint32_t get_out_degree(VertexIndex vertex) const { return static_cast<std::uint32_t>(get_out_edge_indices(vertex).size()); }
    std::uint32_t get_in_degree(VertexIndex vertex) const { return static_cast<std::uint32_t>(get_in_edge_indices(vertex).size()); }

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

    std::vector<VertexIndex> get_predecessor_indices(VertexIndex vertex) const
    {
        const auto edges = get_in_edge_indices(vertex);
        std::vector<VertexIndex> predecessors;
        predecessors.reserve(edges.size());
        for (const auto edge : edges)
        {
            predecessors.push_back(m_edges[edge].source);
        }
        return predecessors;
    }

    const PropertyStore<V>& get_vertex_properties() const noexcept { return m_vertex_properties; }
    const PropertyStore<E>& get_edge_properties() const noexcept { return m_edge_properties; }

private:
    std::vector<VertexType> m_vertices;
    std::vector<EdgeType> m_edges;
    std::vector<std::vector<EdgeIndex>> m_out_edges;
    std::vector<std::vector<EdgeIndex>> m_in_edges;
    PropertyStore<V> m_vertex_properties;
    PropertyStore<E> m_edge_properties;
};

}
