#pragma once

#include "graphs/bgl/event_forwarder.hpp"
#include "graphs/bgl/vertex_values.hpp"

#include <boost/graph/breadth_first_search.hpp>
#include <boost/graph/depth_first_search.hpp>
#include <boost/pending/queue.hpp>

#include <utility>
#include <vector>

namespace talvo::graphs::bgl
{

/// Breadth-first traversal from all `sources` at once, in list order; a
/// source listed twice is visited twice.
template<typename G, typename Visitor>
void breadth_first_visit(const G& graph, const std::vector<VertexIndex>& sources, Visitor& visitor)
{
    auto colors = make_vertex_values(graph, boost::white_color);
    boost::queue<VertexIndex> queue;
    boost::breadth_first_search(graph, sources.begin(), sources.end(), queue, EventForwarder<G, Visitor>(graph, visitor), property_map(colors));
}

/// The one depth-first driver of the traversals and the cycle finding: the
/// first source still white starts a complete depth-first search (its tree,
/// then a tree from every vertex still white, in vertex order), after which
/// the remaining sources are only looked up.
template<typename G, typename Visitor>
void depth_first_visit(const G& graph, const std::vector<VertexIndex>& sources, Visitor& visitor)
{
    auto colors = make_vertex_values(graph, boost::white_color);
    const auto color_map = property_map(colors);
    for (const auto source : sources)
    {
        if (get(color_map, source) == boost::white_color)
        {
            boost::depth_first_search(graph, EventForwarder<G, Visitor>(graph, visitor), color_map, source);
        }
    }
}

/// Records the breadth-first tree: each vertex reached by a tree edge gets
/// its source as predecessor and one more than the source's distance. A
/// tree edge leaves the vertex examined last, which spares the container a
/// look-up of the edge's source (a static graph finds it from its rows).
template<typename G, typename PredecessorMap, typename DistanceMap>
struct PredecessorDistanceRecorder
{
    const G& graph;
    PredecessorMap predecessors;
    DistanceMap distances;
    VertexIndex examined = missing_index;

    void examine_vertex(VertexIndex vertex) { examined = vertex; }

    void tree_edge(EdgeIndex edge) const
    {
        const auto from = examined;
        const auto to = target(edge, graph);
        put(predecessors, to, from);
        put(distances, to, get(distances, from) + 1);
    }
};

/// Records the depth-first forest: each vertex reached by a tree edge gets
/// its source as predecessor.
template<typename G, typename PredecessorMap>
struct PredecessorRecorder
{
    const G& graph;
    PredecessorMap predecessors;

    void tree_edge(EdgeIndex edge) const { put(predecessors, target(edge, graph), source(edge, graph)); }
};

/// (predecessors, distances) of a breadth-first traversal from `sources`:
/// sources at distance 0, unreached vertices and roots without predecessor
/// at `missing_index`.
template<typename G>
std::pair<IndexValues<G, VertexIndex>, IndexValues<G, VertexIndex>> breadth_first_search(const G& graph, const std::vector<VertexIndex>& sources)
{
    auto predecessors = make_vertex_values(graph, missing_index);
    auto distances = make_vertex_values(graph, missing_index);
    const auto distance_map = property_map(distances);
    for (const auto source : sources)
    {
        put(distance_map, source, 0u);
    }
    PredecessorDistanceRecorder recorder { graph, property_map(predecessors), distance_map };
    breadth_first_visit(graph, sources, recorder);
    return std::pair { std::move(predecessors), std::move(distances) };
}

/// The depth-first predecessors from `sources` (the driver above), roots and
/// vertices of an empty source list at `missing_index`.
template<typename G>
IndexValues<G, VertexIndex> depth_first_search(const G& graph, const std::vector<VertexIndex>& sources)
{
    auto predecessors = make_vertex_values(graph, missing_index);
    PredecessorRecorder recorder { graph, property_map(predecessors) };
    depth_first_visit(graph, sources, recorder);
    return predecessors;
}

}
