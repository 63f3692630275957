#pragma once

#include "graphs/indices.hpp"

#include <algorithm>
#include <utility>
#include <vector>

// Structural tests of a directed multigraph. They look only at each edge's
// (source, target) pair as the container presents it (the backward view
// reversed), never at properties.

namespace talvo::graphs
{

/// The endpoint pairs of all edges, sorted.
template<typename G>
std::vector<std::pair<VertexIndex, VertexIndex>> sorted_edge_endpoints(const G& graph)
{
    std::vector<std::pair<VertexIndex, VertexIndex>> endpoints;
    endpoints.reserve(graph.get_num_edges());
    for (const auto& edge : graph.get_edge_records())
    {
        endpoints.emplace_back(graph.source_of(edge), graph.target_of(edge));
    }
    std::ranges::sort(endpoints);
    return endpoints;
}

template<typename G>
bool is_loopless(const G& graph)
{
    return std::ranges::none_of(graph.get_edge_records(), [&](const auto& edge) { return graph.source_of(edge) == graph.target_of(edge); });
}

template<typename G>
bool is_multi_graph(const G& graph)
{
    const auto endpoints = sorted_edge_endpoints(graph);
    return std::ranges::adjacent_find(endpoints) != endpoints.end();
}

template<typename G>
bool is_symmetric(const G& graph)
{
    const auto endpoints = sorted_edge_endpoints(graph);
    return std::ranges::all_of(endpoints,
                               [&](const auto& edge) { return std::ranges::binary_search(endpoints, std::pair { edge.second, edge.first }); });
}

/// The directed encoding of a simple undirected graph: every undirected edge
/// as the two directed edges u -> v and v -> u, no loops, no parallel edges.
template<typename G>
bool is_simple_undirected(const G& graph)
{
    return is_loopless(graph) && !is_multi_graph(graph) && is_symmetric(graph);
}

}
