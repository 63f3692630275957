#pragma once

#include "datasets/equivalence_labels.hpp"
#include "datasets/state_graph_labels.hpp"
#include "graphs/backward_static_graph_view.hpp"
#include "graphs/bgl/views.hpp"
#include "graphs/dynamic_graph.hpp"
#include "graphs/edge_cycle.hpp"
#include "graphs/static_graph.hpp"
#include "graphs/static_graph_builder.hpp"
#include "qel/tags.hpp"

#include <vector>

// The cycle finding of every container of the label families, compiled once
// each, with the engine, in label_graph_cycles_*.cpp; the binding units see
// these declarations and instantiate none of them. The lists are stated in
// namespace talvo::graphs.

/// `find_edge_cycle` of the four containers over the labels (V, E).
#define TALVO_LABEL_GRAPH_CYCLES(EXTERN, V, E)                                                                                      \
    EXTERN template std::vector<EdgeIndex> find_edge_cycle<StaticGraphBuilder<V, E>>(const StaticGraphBuilder<V, E>&);            \
    EXTERN template std::vector<EdgeIndex> find_edge_cycle<StaticGraph<V, E>>(const StaticGraph<V, E>&);                          \
    EXTERN template std::vector<EdgeIndex> find_edge_cycle<BackwardStaticGraphView<StaticGraph<V, E>>>(                           \
        const BackwardStaticGraphView<StaticGraph<V, E>>&);                                                                        \
    EXTERN template std::vector<EdgeIndex> find_edge_cycle<DynamicGraph<V, E>>(const DynamicGraph<V, E>&);

/// Both state-graph families of the tag T.
#define TALVO_STATE_GRAPH_CYCLES(EXTERN, T)                                                                                         \
    TALVO_LABEL_GRAPH_CYCLES(EXTERN, datasets::StateGraphVertexLabel<T>, datasets::StateGraphEdgeLabel)                            \
    TALVO_LABEL_GRAPH_CYCLES(EXTERN, datasets::AnnotatedStateGraphVertexLabel<T>, datasets::StateGraphEdgeLabel)

/// Both equivalence-graph families.
#define TALVO_EQUIVALENCE_GRAPH_CYCLES(EXTERN)                                                                                      \
    TALVO_LABEL_GRAPH_CYCLES(EXTERN, datasets::EquivalenceVertexLabel, datasets::EquivalenceEdgeLabel)                             \
    TALVO_LABEL_GRAPH_CYCLES(EXTERN, datasets::AnnotatedEquivalenceVertexLabel, datasets::EquivalenceEdgeLabel)

namespace talvo::graphs
{
TALVO_STATE_GRAPH_CYCLES(extern, qel::GroundTag)
TALVO_STATE_GRAPH_CYCLES(extern, qel::LiftedTag)
TALVO_EQUIVALENCE_GRAPH_CYCLES(extern)
}
