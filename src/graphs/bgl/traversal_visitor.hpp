#pragma once

#include "graphs/indices.hpp"

namespace talvo::graphs::bgl
{

/// The events of a breadth-first or depth-first traversal of a graph of type
/// `G`, each with the vertex or edge index it concerns; every event does
/// nothing unless overridden.
template<typename G>
class TraversalVisitor
{
public:
    virtual ~TraversalVisitor() = default;

    virtual void initialize_vertex(VertexIndex) {}
    virtual void start_vertex(VertexIndex) {}
    virtual void discover_vertex(VertexIndex) {}
    virtual void examine_vertex(VertexIndex) {}
    virtual void examine_edge(EdgeIndex) {}
    virtual void tree_edge(EdgeIndex) {}
    virtual void non_tree_edge(EdgeIndex) {}
    virtual void gray_target(EdgeIndex) {}
    virtual void black_target(EdgeIndex) {}
    virtual void back_edge(EdgeIndex) {}
    virtual void forward_or_cross_edge(EdgeIndex) {}
    virtual void finish_vertex(VertexIndex) {}
};

}
