#pragma once

#include "datasets/label_graph_cycles.hpp"
#include "datasets/python/bindings.hpp"
#include "datasets/python/state_graph_label_crossing.hpp"
#include "datasets/python/tag_names.hpp"
#include "graphs/python/family_binder.hpp"

namespace talvo::python
{

/// The plain and the annotated state-graph family of one tag. Each tag is
/// instantiated in a translation unit of its own, since every family is a
/// heavy instantiation. The two graphs that generation and annotation return
/// say so in their docstrings.
template<typename T>
void bind_state_graph_families(nb::module_& m)
{
    using graphs::python::bind_graph_family;
    using graphs::python::GraphFamilyNames;
    using Graph = graphs::BidirectionalStaticGraph<datasets::StateGraphVertexLabel<T>, datasets::StateGraphEdgeLabel>;
    using AnnotatedGraph = graphs::BidirectionalStaticGraph<datasets::AnnotatedStateGraphVertexLabel<T>, datasets::StateGraphEdgeLabel>;
    const auto tag = tagged_name<T>("");
    bind_graph_family<datasets::StateGraphVertexLabel<T>, datasets::StateGraphEdgeLabel>(m, GraphFamilyNames(tag, "StateGraph"));
    nb::type<Graph>().attr("__doc__") = tagged_text<T>(
        "The state space of a {1} task, as generate_{1}_state_graph returns it: get_forward_graph() gives a {0}StaticStateGraph whose "
        "vertex labels hold the states (vertex 0 the initial state) and whose edge labels hold each transition's action and cost, "
        "get_backward_graph() the same graph against its edges. Its text is its DOT text.");
    bind_graph_family<datasets::AnnotatedStateGraphVertexLabel<T>, datasets::StateGraphEdgeLabel>(m, GraphFamilyNames(tag, "AnnotatedStateGraph"));
    nb::type<AnnotatedGraph>().attr("__doc__") = tagged_text<T>(
        "A {0}StateGraph with annotated vertices, as annotate_{1}_state_graph returns it: each vertex label holds also the state's goal "
        "distance and whether it is initial, a goal, alive or unsolvable. Its text is its DOT text.");
}

}
