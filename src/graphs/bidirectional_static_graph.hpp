#pragma once

#include "graphs/backward_static_graph_view.hpp"
#include "graphs/dot.hpp"
#include "graphs/static_graph.hpp"
#include "graphs/static_graph_builder.hpp"

#include <string>
#include <string_view>
#include <utility>

namespace talvo::graphs
{

/// A static graph together with its backward view, for walking edges in both
/// directions while the edge data is stored once.
template<typename V, typename E>
class BidirectionalStaticGraph
{
public:
    using ForwardGraph = StaticGraph<V, E>;
    using BackwardGraph = BackwardStaticGraphView<ForwardGraph>;

    BidirectionalStaticGraph() : m_forward(), m_backward(m_forward) {}

    explicit BidirectionalStaticGraph(const StaticGraphBuilder<V, E>& builder) : m_forward(builder), m_backward(m_forward) {}

    /// Fills the forward graph in place (see `StaticGraph::SourceMajorAppender`).
    template<typename Fill>
    BidirectionalStaticGraph(SourceMajorFill tag, Fill&& fill) : m_forward(tag, std::forward<Fill>(fill)), m_backward(m_forward)
    {
    }

    BidirectionalStaticGraph(const BidirectionalStaticGraph&) = delete;
    BidirectionalStaticGraph& operator=(const BidirectionalStaticGraph&) = delete;
    BidirectionalStaticGraph& operator=(BidirectionalStaticGraph&&) = delete;

    /// The view cannot move with the graph (it points at the source's forward
    /// part), so a fresh one is built here; the source's view is rebuilt over
    /// its now empty graph so that it never indexes edges that moved away.
    BidirectionalStaticGraph(BidirectionalStaticGraph&& other) : m_forward(std::move(other.m_forward)), m_backward(m_forward)
    {
        other.m_backward.compute_in_edges();
    }

    /// Empties both halves, as the cyclic garbage collector does to a graph
    /// whose properties refer back to it. While the forward graph releases
    /// its properties the view still holds the old in-edge rows, but every
    /// read of them names a vertex, and the graph has none left.
    void clear() noexcept
    {
        m_forward.clear();
        m_backward.compute_in_edges();
    }

    const std::uint64_t& get_generation() const noexcept { return m_forward.get_generation(); }

    const ForwardGraph& get_forward_graph() const noexcept { return m_forward; }
    const BackwardGraph& get_backward_graph() const noexcept { return m_backward; }

private:
    ForwardGraph m_forward;
    BackwardGraph m_backward;
};

/// A bidirectional graph prints as its forward graph.
template<typename V, typename E>
std::string to_dot(const BidirectionalStaticGraph<V, E>& graph, std::string_view name)
{
    return to_dot(graph.get_forward_graph(), name);
}

}
