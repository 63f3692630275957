#pragma once

#include "foundation/checked_lookup.hpp"
#include "foundation/hash.hpp"
#include "graphs/certificates/graph_read_access.hpp"

#include <boost/unordered/unordered_flat_map.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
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

template<typename G>
PositionedGraph read_positioned_graph(const G& graph)
{
    using Access = GraphReadAccess<G>;

    PositionedGraph result;
    result.vertices = Access::sorted_vertex_indices(graph);
    const std::size_t n = result.vertices.size();

    // Vertices numbered 0 .. n-1 are their own positions; otherwise a far end
    // that is no vertex of the graph fails the checked look-up.
    boost::unordered_flat_map<std::uint32_t, std::uint32_t, zub::Hash<std::uint32_t>> positions;
    if constexpr (!Access::dense_vertex_indices)
    {
        positions.reserve(n);
        for (std::uint32_t position = 0; position < n; ++position)
        {
            positions.emplace(result.vertices[position], position);
        }
    }
    const auto position_of = [&](std::uint32_t vertex) -> std::uint32_t
    {
        if constexpr (Access::dense_vertex_indices)
        {
            if (vertex >= n)
            {
                throw std::out_of_range("Vertex index " + std::to_string(vertex) + " is not a vertex of the graph.");
            }
            return vertex;
        }
        else
        {
            return zub::checked_at(positions, vertex);
        }
    };

    result.property_indices.reserve(n);
    result.out_offsets.reserve(n + 1);
    result.out_offsets.push_back(0);
    for (const auto vertex : result.vertices)
    {
        result.property_indices.push_back(Access::property_index(graph, vertex));
        Access::for_each_far_end(graph, vertex, [&](std::uint32_t far_end) { result.far_ends.push_back(position_of(far_end)); });
        result.out_offsets.push_back(static_cast<std::uint32_t>(result.far_ends.size()));
    }
    return result;
}

}
