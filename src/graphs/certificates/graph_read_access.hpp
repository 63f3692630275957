#pragma once

#include <cstdint>
#include <vector>

namespace talvo::graphs
{

/// What the certificate computations read of a graph type G, specialised per
/// type:
///   using VertexProperty;
///   static constexpr bool dense_vertex_indices;      // the vertices are 0 .. n-1
///   static std::vector<std::uint32_t> sorted_vertex_indices(const G&);
///   static std::uint32_t property_index(const G&, std::uint32_t vertex);
///   static std::uint32_t out_degree(const G&, std::uint32_t vertex);
///   static void for_each_far_end(const G&, std::uint32_t vertex, F&& visit);  // once per out-edge
/// Keeping these reads in one place lets the algorithms stay the same for
/// every graph type.
template<typename G>
struct GraphReadAccess;

}
