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
/// heavy instantiation.
template<typename T>
void bind_state_graph_families(nb::module_& m)
{
    using graphs::python::bind_graph_family;
    using graphs::python::GraphFamilyNames;
    const auto tag = tagged_name<T>("");
    bind_graph_family<datasets::StateGraphVertexLabel<T>, datasets::StateGraphEdgeLabel>(m, GraphFamilyNames(tag, "StateGraph"));
    bind_graph_family<datasets::AnnotatedStateGraphVertexLabel<T>, datasets::StateGraphEdgeLabel>(m, GraphFamilyNames(tag, "AnnotatedStateGraph"));
}

}
