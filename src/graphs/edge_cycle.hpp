#pragma once

#include "graphs/bgl/traversal.hpp"
#include "graphs/bgl/traversal_visitor.hpp"
#include "graphs/bgl/views.hpp"
#include "graphs/errors.hpp"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace talvo::graphs
{

/// Remembers the depth-first tree and turns the first back edge into a
/// closed vertex path t, c1, ..., s, t: the tree path from the back edge's
/// target t down to its source s, and back to t.
template<typename G>
class CycleVisitor final : public bgl::TraversalVisitor<G>
{
public:
    explicit CycleVisitor(const G& graph) : m_graph(graph) {}

    void tree_edge(EdgeIndex edge) override { m_parent.insert_or_assign(m_graph.get_target(edge), m_graph.get_source(edge)); }

    void back_edge(EdgeIndex edge) override
    {
        if (!m_cycle.empty())
        {
            return;
        }
        const auto cycle_start = m_graph.get_target(edge);
        m_cycle.push_back(cycle_start);
        for (auto vertex = m_graph.get_source(edge); vertex != cycle_start; vertex = parent_of(vertex))
        {
            m_cycle.push_back(vertex);
        }
        m_cycle.push_back(cycle_start);
        std::ranges::reverse(m_cycle);
    }

    const std::vector<VertexIndex>& get_cycle() const noexcept { return m_cycle; }

private:
    /// Every vertex below the root of the current path was reached by a tree
    /// edge, so a missing parent means a broken graph invariant.
    VertexIndex parent_of(VertexIndex vertex) const
    {
        const auto it = m_parent.find(vertex);
        if (it == m_parent.end())
        {
            throw_missing_parent();
        }
        return it->second;
    }

    const G& m_graph;
    std::unordered_map<VertexIndex, VertexIndex> m_parent;
    std::vector<VertexIndex> m_cycle;
};

/// One closed vertex path of the graph, found by one depth-first traversal
/// over all vertices, or an empty path when the graph is acyclic.
template<typename G>
std::vector<VertexIndex> find_vertex_cycle(const G& graph)
{
    const auto [begin, end] = bgl::vertices(graph);
    const std::vector<VertexIndex> sources(begin, end);
    CycleVisitor<G> visitor(graph);
    bgl::depth_first_visit(graph, sources, visitor);
    return visitor.get_cycle();
}

/// One closed path of edge indices, or an empty list if the graph is acyclic.
/// Each step takes the first out-edge, in the container's out-edge order,
/// that leads to the next vertex of the vertex path.
template<typename G>
std::vector<EdgeIndex> find_edge_cycle(const G& graph)
{
    const auto path = find_vertex_cycle(graph);
    std::vector<EdgeIndex> cycle;
    for (std::size_t step = 1; step < path.size(); ++step)
    {
        const auto [begin, end] = bgl::out_edges(path[step - 1], graph);
        const auto edge = std::find_if(begin, end, [&](EdgeIndex edge) { return bgl::target(edge, graph) == path[step]; });
        cycle.push_back(*edge);
    }
    return cycle;
}

}
