#pragma once

#include "graphs/bgl/index_graph.hpp"
#include "graphs/dynamic_graph.hpp"

#include <boost/iterator/transform_iterator.hpp>

#include <utility>

namespace talvo::graphs::bgl
{

/// The key of a table entry: the vertex or edge index.
struct TableKey
{
    std::uint32_t operator()(const auto& entry) const noexcept { return entry.first; }
};

template<typename Table>
using TableKeyIterator = boost::transform_iterator<TableKey, typename Table::const_iterator>;

template<typename Table>
std::pair<TableKeyIterator<Table>, TableKeyIterator<Table>> table_keys(const Table& table)
{
    return { TableKeyIterator<Table>(table.begin()), TableKeyIterator<Table>(table.end()) };
}

/// The dynamic graph as Boost.Graph sees it: vertices and edges in the order
/// of their tables, out-edges in the order of the vertex's out-edge set.
template<typename V, typename E>
auto vertices(const DynamicGraph<V, E>& graph)
{
    return table_keys(graph.get_vertex_table());
}

template<typename V, typename E>
std::size_t num_vertices(const DynamicGraph<V, E>& graph)
{
    return graph.get_num_vertices();
}

template<typename V, typename E>
auto edges(const DynamicGraph<V, E>& graph)
{
    return table_keys(graph.get_edge_table());
}

template<typename V, typename E>
std::size_t num_edges(const DynamicGraph<V, E>& graph)
{
    return graph.get_num_edges();
}

}

template<typename V, typename E>
struct boost::graph_traits<talvo::graphs::DynamicGraph<V, E>> :
    talvo::graphs::bgl::IndexGraphTraitsOf<talvo::graphs::DynamicGraph<V, E>,
                                           talvo::graphs::bgl::TableKeyIterator<typename talvo::graphs::DynamicGraph<V, E>::VertexTable>,
                                           talvo::graphs::bgl::TableKeyIterator<typename talvo::graphs::DynamicGraph<V, E>::EdgeTable>>
{
};

namespace talvo::graphs
{
// A using-declaration covers only the overloads declared before it.
using bgl::edges;
using bgl::num_edges;
using bgl::num_vertices;
using bgl::vertices;
}
