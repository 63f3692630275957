#pragma once

#include "datasets/state_graph_labels.hpp"
#include "graphs/python/property_crossing.hpp"

namespace talvo::graphs::python
{

/// A label handed out by a state graph keeps that graph's Python object
/// alive, so the graph (and the formalism layer its actions point into)
/// outlives every label read from it.
template<typename T>
inline constexpr bool label_keeps_graph_alive<datasets::StateGraphVertexLabel<T>> = true;

template<typename T>
inline constexpr bool label_keeps_graph_alive<datasets::AnnotatedStateGraphVertexLabel<T>> = true;

template<>
inline constexpr bool label_keeps_graph_alive<datasets::StateGraphEdgeLabel> = true;

}
