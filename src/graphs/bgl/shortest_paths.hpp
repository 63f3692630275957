#pragma once

#include "graphs/bgl/vertex_values.hpp"

#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <boost/graph/floyd_warshall_shortest.hpp>

#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace talvo::graphs::bgl
{

/// The distance of an unreachable vertex: the largest finite double.
inline constexpr double unreachable_distance = std::numeric_limits<double>::max();

/// (predecessors, distances) of shortest paths from the nearest of `sources`
/// under one weight per edge index. A source is its own predecessor at
/// distance 0; an unreached vertex is its own predecessor at
/// `unreachable_distance`. An edge of negative weight met on the way raises
/// `boost::negative_edge`.
template<typename G>
auto dijkstra_shortest_paths(const G& graph, const IndexValues<G, double>& weights, const std::vector<VertexIndex>& sources)
{
    auto predecessors = make_vertex_values(graph, missing_index);
    auto distances = make_vertex_values(graph, unreachable_distance);
    const DenseVertexIndex<G> vertex_index(graph);
    boost::dijkstra_shortest_paths(graph,
                                   sources.begin(),
                                   sources.end(),
                                   property_map(predecessors),
                                   property_map(distances),
                                   property_map(weights),
                                   vertex_index.property_map(),
                                   std::less<double>(),
                                   std::plus<double>(),
                                   unreachable_distance,
                                   0.0,
                                   boost::default_dijkstra_visitor());
    return std::pair { std::move(predecessors), std::move(distances) };
}

/// The distance matrix of all ordered vertex pairs, `unreachable_distance`
/// where no path exists. Negative weights are allowed; a vertex on a negative
/// cycle ends with a negative distance to itself.
template<typename G>
auto floyd_warshall_all_pairs_shortest_paths(const G& graph, const IndexValues<G, double>& weights)
{
    auto matrix = [&]
    {
        if constexpr (has_dense_indices<G>)
        {
            const auto num_vertices = graph.get_num_vertices();
            return std::vector<std::vector<double>>(num_vertices, std::vector<double>(num_vertices, 0.0));
        }
        else
        {
            return IndexMap<IndexMap<double>>();
        }
    }();
    boost::floyd_warshall_all_pairs_shortest_paths(graph,
                                                   matrix,
                                                   property_map(weights),
                                                   std::less<double>(),
                                                   boost::closed_plus<double>(unreachable_distance),
                                                   unreachable_distance,
                                                   0.0);
    return matrix;
}

}
