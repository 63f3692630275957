#pragma once

#include "graphs/bgl/vertex_values.hpp"

#include <boost/graph/topological_sort.hpp>

#include <iterator>
#include <vector>

namespace talvo::graphs::bgl
{

/// The vertices in the order the depth-first search finishes them: the
/// target of every edge before its source. A directed cycle raises
/// `boost::not_a_dag`.
template<typename G>
std::vector<VertexIndex> topological_sort(const G& graph)
{
    auto colors = make_vertex_values(graph, boost::white_color);
    std::vector<VertexIndex> order;
    boost::topological_sort(graph, std::back_inserter(order), boost::color_map(property_map(colors)));
    return order;
}

}
