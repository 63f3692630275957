#pragma once

#include "foundation/checked_lookup.hpp"
#include "foundation/hash.hpp"
#include "graphs/certificates/graph_read_access.hpp"
#include "graphs/certificates/working_memory.hpp"

#include <boost/unordered/unordered_flat_map.hpp>

#include <cstddef>
#include <cstdint>
#include <numeric>
#include <span>
#include <utility>
#include <vector>

namespace talvo::graphs
{

/// A graph read once for the certificate computations: its vertices in
/// ascending index order, each named by its position in that order, with its
/// property index and the positions at the far ends of its out-edges (one per
/// edge, in compressed rows). The refinement rounds then read flat arrays
/// instead of the graph's tables.
struct PositionedGraph
{
    std::vector<std::uint32_t> vertices;
    std::vector<std::uint32_t> property_indices;
    std::vector<std::uint32_t> out_offsets;
    std::vector<std::uint32_t> far_ends;

    std::size_t num_vertices() const noexcept { return vertices.size(); }

    std::span<const std::uint32_t> far_ends_of(std::size_t position) const noexcept
    {
        return std::span<const std::uint32_t>(far_ends).subspan(out_offsets[position], out_offsets[position + 1] - out_offsets[position]);
    }
};

/// Maps vertex indices to positions: unchanged where the vertices are
/// 0 .. n-1 (as in every static graph), through an array where the indices
/// are compact enough, else through a hash map. An index that names no
/// vertex fails like a checked look-up.
class VertexPositions
{
public:
    /// `vertices` ascending, without repeats.
    explicit VertexPositions(const std::vector<std::uint32_t>& vertices)
    {
        const std::uint64_t bound = vertices.empty() ? 0 : std::uint64_t { vertices.back() } + 1;
        if (bound == vertices.size())
        {
            m_identity_bound = bound;
        }
        else if (fits_index_array(bound, vertices.size()))
        {
            m_dense.assign(bound, no_position);
            for (std::uint32_t position = 0; position < vertices.size(); ++position)
            {
                m_dense[vertices[position]] = position;
            }
        }
        else
        {
            m_sparse.reserve(vertices.size());
            for (std::uint32_t position = 0; position < vertices.size(); ++position)
            {
                m_sparse.emplace(vertices[position], position);
            }
        }
    }

    std::uint32_t at(std::uint32_t vertex) const
    {
        if (m_identity_bound != no_identity)
        {
            if (vertex >= m_identity_bound)
            {
                zub::throw_missing_key();
            }
            return vertex;
        }
        if (m_sparse.empty())
        {
            if (vertex >= m_dense.size() || m_dense[vertex] == no_position)
            {
                zub::throw_missing_key();
            }
            return m_dense[vertex];
        }
        return zub::checked_at(m_sparse, vertex);
    }

private:
    static constexpr std::uint32_t no_position = 0xFFFFFFFF;
    static constexpr std::uint64_t no_identity = UINT64_MAX;

    /// n where the vertices are 0 .. n-1, else `no_identity`.
    std::uint64_t m_identity_bound = no_identity;

    std::vector<std::uint32_t> m_dense;
    boost::unordered_flat_map<std::uint32_t, std::uint32_t, zub::Hash<std::uint32_t>> m_sparse;
};

/// The bytes that `read_positioned_graph` holds at most for a graph of n
/// vertices and m edges, its result included: per vertex its entry, the
/// slots of the sort by index, its positions, property, row offset and
/// cursor, and the position map; per edge its position pair and far end.
constexpr std::uint64_t positioned_graph_bytes(std::uint64_t n, std::uint64_t m)
{
    constexpr std::uint64_t per_vertex = 2 * sizeof(VertexEntry) + 2 * sizeof(VertexEntry) + 4 * sizeof(std::uint32_t) + 4 * sizeof(std::uint32_t);
    constexpr std::uint64_t per_edge = 2 * sizeof(std::uint32_t) + sizeof(std::uint32_t);
    constexpr std::uint64_t fixed = 1025 * (sizeof(VertexEntry) + sizeof(std::uint32_t)) + 10 * allocation_overhead_bytes;
    return saturating_add(saturating_add(saturating_multiply(n, per_vertex), saturating_multiply(m, per_edge)), fixed);
}

template<typename G>
PositionedGraph read_positioned_graph(const G& graph)
{
    using Access = GraphReadAccess<G>;

    PositionedGraph result;
    const std::vector<VertexEntry> entries = Access::sorted_vertices(graph);
    const std::size_t n = entries.size();
    result.vertices.reserve(n);
    result.property_indices.reserve(n);
    for (const auto& entry : entries)
    {
        result.vertices.push_back(entry.index);
        result.property_indices.push_back(entry.property_index);
    }

    // The out-edges of each position in compressed rows, by a counting sort
    // of the edges on their source positions.
    const VertexPositions positions(result.vertices);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
    edges.reserve(Access::num_edges(graph));
    Access::for_each_edge(graph, [&](std::uint32_t source, std::uint32_t target) { edges.emplace_back(positions.at(source), positions.at(target)); });
    result.out_offsets.assign(n + 1, 0);
    for (const auto& edge : edges)
    {
        ++result.out_offsets[edge.first + 1];
    }
    std::partial_sum(result.out_offsets.begin(), result.out_offsets.end(), result.out_offsets.begin());
    result.far_ends.resize(edges.size());
    std::vector<std::uint32_t> cursors(result.out_offsets.begin(), result.out_offsets.end() - 1);
    for (const auto& edge : edges)
    {
        result.far_ends[cursors[edge.first]++] = edge.second;
    }
    return result;
}

}
