#pragma once

#include "graphs/bgl/vertex_values.hpp"
#include "graphs/errors.hpp"

#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <boost/graph/floyd_warshall_shortest.hpp>
#include <boost/property_map/property_map.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

namespace talvo::graphs::bgl
{

/// The distance of an unreachable vertex: the largest finite double.
inline constexpr double unreachable_distance = std::numeric_limits<double>::max();

/// Reads the weight of an edge, refusing a NaN (`std::invalid_argument`
/// naming the edge): it compares false with every distance, so Dijkstra would
/// leave the vertices behind it unreached and Floyd-Warshall would spread it
/// over the whole matrix, the diagonal included.
template<typename Weights>
class NumberWeightMap
{
public:
    using key_type = typename Weights::key_type;
    using value_type = double;
    using reference = double;
    using category = boost::readable_property_map_tag;

    explicit NumberWeightMap(Weights weights) noexcept : m_weights(weights) {}

    friend double get(const NumberWeightMap& map, const key_type& edge)
    {
        const double weight = get(map.m_weights, edge);
        if (std::isnan(weight))
        {
            throw_nan_weight(edge);
        }
        return weight;
    }

private:
    Weights m_weights;
};

template<typename Values>
auto number_weights(const Values& weights) noexcept
{
    return NumberWeightMap(property_map(weights));
}

/// (predecessors, distances) of shortest paths from the nearest of `sources`
/// under one weight per edge index. A source is its own predecessor at
/// distance 0; an unreached vertex is its own predecessor at
/// `unreachable_distance`. An edge of negative weight met on the way raises
/// `boost::negative_edge`, one of NaN weight `std::invalid_argument`.
template<typename G>
std::pair<IndexValues<G, VertexIndex>, IndexValues<G, double>> dijkstra_shortest_paths(const G& graph, const IndexValues<G, double>& weights, const std::vector<VertexIndex>& sources)
{
    auto predecessors = make_vertex_values(graph, missing_index);
    auto distances = make_vertex_values(graph, unreachable_distance);
    const DenseVertexIndex<G> vertex_index(graph);
    boost::dijkstra_shortest_paths(graph,
                                   sources.begin(),
                                   sources.end(),
                                   property_map(predecessors),
                                   property_map(distances),
                                   number_weights(weights),
                                   vertex_index.property_map(),
                                   std::less<double>(),
                                   std::plus<double>(),
                                   unreachable_distance,
                                   0.0,
                                   boost::default_dijkstra_visitor());
    return std::pair { std::move(predecessors), std::move(distances) };
}

/// One distance per ordered vertex pair: rows of the dense containers'
/// positions, maps keyed by the dynamic graph's indices.
template<typename G>
using DistanceMatrix = std::conditional_t<has_dense_indices<G>, std::vector<std::vector<double>>, IndexMap<IndexMap<double>>>;

/// The distance matrix of all ordered vertex pairs, `unreachable_distance`
/// where no path exists. Negative weights are allowed; a vertex on a negative
/// cycle ends with a negative distance to itself. A NaN weight raises
/// `std::invalid_argument`.
template<typename G>
DistanceMatrix<G> floyd_warshall_all_pairs_shortest_paths(const G& graph, const IndexValues<G, double>& weights)
{
    DistanceMatrix<G> matrix;
    if constexpr (has_dense_indices<G>)
    {
        const auto num_vertices = graph.get_num_vertices();
        matrix.assign(num_vertices, std::vector<double>(num_vertices, 0.0));
    }
    boost::floyd_warshall_all_pairs_shortest_paths(graph,
                                                   matrix,
                                                   number_weights(weights),
                                                   std::less<double>(),
                                                   boost::closed_plus<double>(unreachable_distance),
                                                   unreachable_distance,
                                                   0.0);
    return matrix;
}

}
