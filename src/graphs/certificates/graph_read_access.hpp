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
///   static void for_each_edge(const G&, F&& visit);  // visit(source, target) once per edge
/// Keeping these reads in one place lets the algorithms stay the same for
/// every graph type.
template<typename G>
struct GraphReadAccess;

}
