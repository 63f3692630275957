#pragma once

#include "graphs/bgl/vertex_values.hpp"

#include <boost/graph/strong_components.hpp>

#include <cstdint>
#include <utility>

namespace talvo::graphs::bgl
{

/// (number of strong components, component of each vertex) by Tarjan's
/// algorithm; components are numbered in the order the depth-first search
/// completes them, so every edge between two components leads to the lower
/// number. `on_step()` is called at every edge the search looks at and a
/// few times per vertex; an exception of it stops the search.
template<typename G, typename OnStep>
std::pair<std::uint64_t, IndexValues<G, std::uint64_t>> strong_components(const G& graph, OnStep on_step)
{
    auto components = make_vertex_values(graph, std::uint64_t { 0 });
    const DenseVertexIndex<G> vertex_index(graph);
    const ReadFollowedPropertyMap followed(property_map(components), on_step);
    const std::uint64_t count = boost::strong_components(graph, followed, boost::vertex_index_map(vertex_index.property_map()));
    return std::pair { count, std::move(components) };
}

template<typename G>
std::pair<std::uint64_t, IndexValues<G, std::uint64_t>> strong_components(const G& graph)
{
    return strong_components(graph, [] {});
}

}
