#pragma once

#include "graphs/bgl/traversal_visitor.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/trampoline.h>

namespace talvo::graphs
{

/// The traversal visitor of a Python subclass: each event calls the
/// subclass's method of the same name when the subclass defines one, and
/// does nothing otherwise; what the method returns is dropped. An exception
/// raised by the method leaves the event as `nanobind::python_error` and ends
/// the traversal.
template<typename G>
class PyTraversalVisitor final : public bgl::TraversalVisitor<G>
{
public:
    NB_TRAMPOLINE(bgl::TraversalVisitor<G>);

#define TALVO_OVERRIDABLE_EVENT(event, Index) void event(Index index) override { NB_OVERRIDE(event, index); }

    TALVO_OVERRIDABLE_EVENT(initialize_vertex, VertexIndex)
    TALVO_OVERRIDABLE_EVENT(start_vertex, VertexIndex)
    TALVO_OVERRIDABLE_EVENT(discover_vertex, VertexIndex)
    TALVO_OVERRIDABLE_EVENT(examine_vertex, VertexIndex)
    TALVO_OVERRIDABLE_EVENT(examine_edge, EdgeIndex)
    TALVO_OVERRIDABLE_EVENT(tree_edge, EdgeIndex)
    TALVO_OVERRIDABLE_EVENT(non_tree_edge, EdgeIndex)
    TALVO_OVERRIDABLE_EVENT(gray_target, EdgeIndex)
    TALVO_OVERRIDABLE_EVENT(black_target, EdgeIndex)
    TALVO_OVERRIDABLE_EVENT(back_edge, EdgeIndex)
    TALVO_OVERRIDABLE_EVENT(forward_or_cross_edge, EdgeIndex)
    TALVO_OVERRIDABLE_EVENT(finish_vertex, VertexIndex)

#undef TALVO_OVERRIDABLE_EVENT
};

}
