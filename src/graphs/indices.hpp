#pragma once

#include "graphs/errors.hpp"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace talvo::graphs
{

/// Vertex and edge indices are two separate 32-bit numberings per graph; the
/// largest value is kept free as the "no index" sentinel of the algorithms.
using VertexIndex = std::uint32_t;
using EdgeIndex = std::uint32_t;

inline constexpr std::uint32_t missing_index = 0xFFFFFFFF;

/// Takes the next fresh index from `counter`, refusing to hand out the
/// sentinel or to wrap around to indices that are still in use.
inline std::uint32_t take_fresh_index(std::uint32_t& counter, const char* what)
{
    if (counter == missing_index)
    {
        throw_indices_exhausted(what);
    }
    return counter++;
}

/// Throws unless `count` more fresh indices can be taken from `counter`
/// (after the `free_count` freed ones), so that operations adding several
/// vertices or edges either add all of them or none.
inline void require_fresh_indices(std::uint32_t counter, std::size_t free_count, std::uint32_t count, const char* what)
{
    if (free_count < count && missing_index - counter < count - free_count)
    {
        throw_indices_exhausted(what);
    }
}

/// Reuses the most recently freed index, or else takes a fresh one.
inline std::uint32_t take_index(std::vector<std::uint32_t>& free_indices, std::uint32_t& counter, const char* what)
{
    if (free_indices.empty())
    {
        return take_fresh_index(counter, what);
    }
    const auto index = free_indices.back();
    free_indices.pop_back();
    return index;
}

/// The bounds checks of the dense containers: an index from outside must
/// name an existing vertex or edge before anything is read or changed.
inline void check_vertex_index(VertexIndex vertex, std::size_t num_vertices)
{
    if (vertex >= num_vertices)
    {
        throw std::out_of_range("Vertex index " + std::to_string(vertex) + " is out of range for a graph with "
                                + std::to_string(num_vertices) + " vertices.");
    }
}

inline void check_edge_index(EdgeIndex edge, std::size_t num_edges)
{
    if (edge >= num_edges)
    {
        throw std::out_of_range("Edge index " + std::to_string(edge) + " is out of range for a graph with "
                                + std::to_string(num_edges) + " edges.");
    }
}

}
