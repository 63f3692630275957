#pragma once

#include "graphs/errors.hpp"
#include "graphs/indices.hpp"
#include "graphs/modification_guard.hpp"

namespace talvo::graphs::bgl
{

/// The breadth-first and depth-first visitor that Boost.Graph copies around:
/// it passes each event on to one visitor object, which defines only the
/// events it wants (events it lacks cost nothing), and after each event makes
/// sure the visitor left the graph unchanged before the traversal goes on:
/// the traversal holds iterators into the graph's tables, which a change may
/// have freed, so a change raises "The graph changed during traversal.".
template<typename G, typename Visitor>
class EventForwarder
{
public:
    EventForwarder(const G& graph, Visitor& visitor) noexcept : m_visitor(&visitor), m_guard(graph) {}

#define TALVO_FORWARD_EVENT(event, Index)                    \
    void event(Index index, const G&) const                  \
    {                                                        \
        if constexpr (requires { m_visitor->event(index); }) \
        {                                                    \
            m_visitor->event(index);                         \
            check_unchanged();                               \
        }                                                    \
    }

    TALVO_FORWARD_EVENT(initialize_vertex, VertexIndex)
    TALVO_FORWARD_EVENT(start_vertex, VertexIndex)
    TALVO_FORWARD_EVENT(discover_vertex, VertexIndex)
    TALVO_FORWARD_EVENT(examine_vertex, VertexIndex)
    TALVO_FORWARD_EVENT(examine_edge, EdgeIndex)
    TALVO_FORWARD_EVENT(tree_edge, EdgeIndex)
    TALVO_FORWARD_EVENT(non_tree_edge, EdgeIndex)
    TALVO_FORWARD_EVENT(gray_target, EdgeIndex)
    TALVO_FORWARD_EVENT(black_target, EdgeIndex)
    TALVO_FORWARD_EVENT(back_edge, EdgeIndex)
    TALVO_FORWARD_EVENT(forward_or_cross_edge, EdgeIndex)
    TALVO_FORWARD_EVENT(finish_vertex, VertexIndex)

#undef TALVO_FORWARD_EVENT

private:
    void check_unchanged() const
    {
        if (m_guard.changed())
        {
            throw_graph_changed_during_traversal();
        }
    }

    Visitor* m_visitor;
    ModificationGuard m_guard;
};

}
