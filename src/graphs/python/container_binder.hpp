#pragma once

#include "graphs/copy_indices.hpp"
#include "graphs/dot.hpp"
#include "graphs/python/edge_cycle_binder.hpp"
#include "graphs/python/index_iterators.hpp"
#include "graphs/python/property_crossing.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/pair.h>
#include <nanobind/stl/string.h>
#include <nanobind/stl/vector.h>

#include <string>
#include <vector>

namespace talvo::graphs::python
{
namespace nb = nanobind;

/// The method groups of the graph container classes, written once for every
/// container kind and property type. A class is made by calling the groups it
/// has in its registration order; the property types cross as their
/// `PropertyCrossing` says.

template<typename G>
using VertexCrossing = PropertyCrossing<typename G::VertexProperty>;

template<typename G>
using EdgeCrossing = PropertyCrossing<typename G::EdgeProperty>;

template<typename G>
std::string dot_text(const G& graph)
{
    return to_dot(graph, "G");
}

template<typename G>
auto vertex_property(const G& graph, VertexIndex vertex)
{
    return VertexCrossing<G>::to_python(graph.get_vertex_property(vertex));
}

template<typename G>
auto edge_property(const G& graph, EdgeIndex edge)
{
    return EdgeCrossing<G>::to_python(graph.get_edge_property(edge));
}

template<typename G>
std::vector<EdgeIndex> listed_out_edge_indices(const G& graph, VertexIndex vertex)
{
    return copy_indices(graph.get_out_edge_indices(vertex));
}

template<typename G>
std::vector<EdgeIndex> listed_in_edge_indices(const G& graph, VertexIndex vertex)
{
    return copy_indices(graph.get_in_edge_indices(vertex));
}

template<typename G>
VertexIndex add_vertex(G& graph, typename VertexCrossing<G>::Argument property)
{
    return graph.add_vertex(VertexCrossing<G>::to_native(property));
}

template<typename G>
EdgeIndex add_directed_edge(G& graph, VertexIndex source, VertexIndex target, typename EdgeCrossing<G>::Argument property)
{
    return graph.add_directed_edge(source, target, EdgeCrossing<G>::to_native(property));
}

template<typename G>
std::pair<EdgeIndex, EdgeIndex> add_undirected_edge(G& graph, VertexIndex lhs, VertexIndex rhs, typename EdgeCrossing<G>::Argument property)
{
    return graph.add_undirected_edge(lhs, rhs, EdgeCrossing<G>::to_native(property));
}

/// Property getters keep the graph alive when their labels need it.
template<typename Crossing>
auto property_getter_extra()
{
    if constexpr (Crossing::keeps_graph_alive)
    {
        return nb::keep_alive<0, 1>();
    }
    else
    {
        return nb::rv_policy::automatic;
    }
}

/// `__str__` and `__repr__`: the DOT text under the name "G".
template<typename G, typename... Options>
void bind_text(nb::class_<G, Options...>& cls)
{
    cls.def("__str__", &dot_text<G>);
    cls.def("__repr__", &dot_text<G>);
}

/// Counts, index iterators, endpoints, cycle finding and properties.
template<typename G, typename... Options>
void bind_queries(nb::class_<G, Options...>& cls)
{
    cls.def("get_num_vertices", &G::get_num_vertices);
    cls.def("get_num_edges", &G::get_num_edges);
    cls.def("get_vertex_indices", [](const G& graph) { return vertex_index_iterator(graph); }, nb::keep_alive<0, 1>());
    cls.def("get_edge_indices", [](const G& graph) { return edge_index_iterator(graph); }, nb::keep_alive<0, 1>());
    cls.def("get_source", &G::get_source, nb::arg("edge"));
    cls.def("get_target", &G::get_target, nb::arg("edge"));
    bind_edge_cycle(cls);
    cls.def("get_vertex_property", &vertex_property<G>, nb::arg("vertex"), property_getter_extra<VertexCrossing<G>>());
    cls.def("get_edge_property", &edge_property<G>, nb::arg("edge"), property_getter_extra<EdgeCrossing<G>>());
}

/// The builder's adjacency, every result a new list.
template<typename G, typename... Options>
void bind_listed_adjacency(nb::class_<G, Options...>& cls)
{
    cls.def("get_out_edge_indices", &listed_out_edge_indices<G>, nb::arg("vertex"));
    cls.def("get_out_degree", &G::get_out_degree, nb::arg("vertex"));
    cls.def("get_successor_indices", &G::get_successor_indices, nb::arg("vertex"));
    cls.def("get_in_edge_indices", &listed_in_edge_indices<G>, nb::arg("vertex"));
    cls.def("get_in_degree", &G::get_in_degree, nb::arg("vertex"));
    cls.def("get_predecessor_indices", &G::get_predecessor_indices, nb::arg("vertex"));
}

/// Out-adjacency with an out-edge iterator that keeps the graph alive.
template<typename G, typename... Options>
void bind_out_adjacency(nb::class_<G, Options...>& cls)
{
    cls.def(
        "get_out_edge_indices", [](const G& graph, VertexIndex vertex) { return out_edge_index_iterator(graph, vertex); }, nb::arg("vertex"), nb::keep_alive<0, 1>());
    cls.def("get_out_degree", &G::get_out_degree, nb::arg("vertex"));
    cls.def("get_successor_indices", &G::get_successor_indices, nb::arg("vertex"));
}

/// In-adjacency of the dynamic graph.
template<typename G, typename... Options>
void bind_in_adjacency(nb::class_<G, Options...>& cls)
{
    cls.def(
        "get_in_edge_indices", [](const G& graph, VertexIndex vertex) { return in_edge_index_iterator(graph, vertex); }, nb::arg("vertex"), nb::keep_alive<0, 1>());
    cls.def("get_in_degree", &G::get_in_degree, nb::arg("vertex"));
    cls.def("get_predecessor_indices", &G::get_predecessor_indices, nb::arg("vertex"));
}

/// Additions of the builder and the dynamic graph.
template<typename G, typename... Options>
void bind_additions(nb::class_<G, Options...>& cls)
{
    cls.def("add_vertex", &add_vertex<G>, VertexCrossing<G>::parameter());
    cls.def("add_directed_edge", &add_directed_edge<G>, nb::arg("source"), nb::arg("target"), EdgeCrossing<G>::parameter());
    cls.def("add_undirected_edge", &add_undirected_edge<G>, nb::arg("lhs"), nb::arg("rhs"), EdgeCrossing<G>::parameter());
}

/// Removal and membership of the dynamic graph.
template<typename G, typename... Options>
void bind_removals(nb::class_<G, Options...>& cls)
{
    cls.def("remove_vertex", &G::remove_vertex, nb::arg("vertex"));
    cls.def("remove_edge", &G::remove_edge, nb::arg("edge"));
    cls.def("contains_vertex", &G::contains_vertex, nb::arg("vertex"));
    cls.def("contains_edge", &G::contains_edge, nb::arg("edge"));
}

template<typename G, typename... Options>
void bind_empty_constructor(nb::class_<G, Options...>& cls)
{
    cls.def(nb::init<>());
}

/// Construction from a builder, which is only read.
template<typename G, typename Builder, typename... Options>
void bind_builder_constructor(nb::class_<G, Options...>& cls)
{
    cls.def(nb::init<const Builder&>());
}

template<typename G, typename... Options>
void bind_clear(nb::class_<G, Options...>& cls)
{
    cls.def("clear", &G::clear);
}

/// The two halves of a bidirectional graph, as references that keep it alive.
template<typename G, typename... Options>
void bind_bidirectional_parts(nb::class_<G, Options...>& cls)
{
    cls.def("get_forward_graph", &G::get_forward_graph, nb::rv_policy::reference_internal);
    cls.def("get_backward_graph", &G::get_backward_graph, nb::rv_policy::reference_internal);
}

/// The whole method list of each container kind but the bidirectional graph,
/// in registration order; every family of graph classes uses these.

template<typename G, typename... Options>
void bind_builder_methods(nb::class_<G, Options...>& cls)
{
    bind_empty_constructor(cls);
    bind_clear(cls);
    bind_text(cls);
    bind_queries(cls);
    bind_listed_adjacency(cls);
    bind_additions(cls);
}

template<typename G, typename Builder, typename... Options>
void bind_static_graph_methods(nb::class_<G, Options...>& cls)
{
    bind_empty_constructor(cls);
    bind_builder_constructor<G, Builder>(cls);
    bind_text(cls);
    bind_queries(cls);
    bind_out_adjacency(cls);
}

/// No constructor: a view is only taken from a bidirectional graph.
template<typename G, typename... Options>
void bind_backward_view_methods(nb::class_<G, Options...>& cls)
{
    bind_text(cls);
    bind_queries(cls);
    bind_out_adjacency(cls);
}

/// The bidirectional graph of the label families: read through its two halves only.
template<typename G, typename Builder, typename... Options>
void bind_bidirectional_graph_methods(nb::class_<G, Options...>& cls)
{
    bind_builder_constructor<G, Builder>(cls);
    bind_text(cls);
    bind_empty_constructor(cls);
    bind_bidirectional_parts(cls);
}

template<typename G, typename... Options>
void bind_dynamic_graph_methods(nb::class_<G, Options...>& cls)
{
    bind_empty_constructor(cls);
    bind_clear(cls);
    bind_text(cls);
    bind_queries(cls);
    bind_out_adjacency(cls);
    bind_in_adjacency(cls);
    bind_additions(cls);
    bind_removals(cls);
}

}
