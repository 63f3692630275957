#pragma once

#include <compare>
#include <cstdint>
#include <vector>

namespace talvo::graphs
{

/// A vertex index with the index of the vertex's property in its graph's store.
struct VertexEntry
{
    std::uint32_t index;
    std::uint32_t property_index;

    friend auto operator<=>(const VertexEntry&, const VertexEntry&) = default;
};

/// What the certificate computations read of a graph type G, specialised per
/// type:
///   using VertexProperty;
///   static std::vector<VertexEntry> sorted_vertices(const G&);  // ascending index
///   static std::uint64_t num_edges(const G&);
///   static void for_each_edge(const G&, F&& visit);  // visit(source, target) once per edge
/// Keeping these reads in one place lets the algorithms stay the same for
/// every graph type.
template<typename G>
struct GraphReadAccess;

/// Whether vertex indices below `bound` are few enough, beside `count`
/// vertices, for an array with one slot per index; the indices of the static
/// graphs always are, and those of a dynamic graph unless most were removed.
inline bool fits_index_array(std::uint64_t bound, std::uint64_t count) noexcept { return bound <= 2 * count + 1024; }

}
