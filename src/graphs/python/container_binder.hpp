#pragma once

#include "foundation/python/class_recipe.hpp"
#include "foundation/python/container_methods.hpp"
#include "graphs/copy_indices.hpp"
#include "graphs/dot.hpp"
#include "graphs/edge_cycle.hpp"
#include "graphs/python/container_additions.hpp"
#include "graphs/python/index_iterators.hpp"
#include "graphs/python/property_crossing.hpp"

#include <nanobind/nanobind.h>

#include <cstdint>
#include <new>
#include <type_traits>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace talvo::graphs::python
{
namespace nb = nanobind;

/// The method groups of the graph container classes, written once for every
/// container kind and property type: each method is an entry of the
/// type-erased core (foundation/python/container_methods.hpp) over a tiny function of the
/// container type. A class is made by calling the groups it has in its
/// registration order; the property types cross as their `PropertyCrossing`
/// says.

template<typename G>
using VertexCrossing = PropertyCrossing<typename G::VertexProperty>;

template<typename G>
using EdgeCrossing = PropertyCrossing<typename G::EdgeProperty>;

template<typename G>
std::string dot_text(const void* graph)
{
    return to_dot(*static_cast<const G*>(graph), "G");
}

/// `__str__` and `__repr__`: the DOT text under the name "G".
template<typename G>
void bind_text(nb::handle cls)
{
    zub::python::bind_text_methods(cls, typeid(G), &dot_text<G>);
}

/// `find_edge_cycle` of every container but the bidirectional graph.
template<typename G>
void bind_edge_cycle(nb::handle cls)
{
    zub::python::bind_container_method<std::vector<EdgeIndex>>(
        cls, typeid(G), "find_edge_cycle", +[](void* g) { return find_edge_cycle(graph<G>(g)); }, "Return one closed path of edge indices, or an empty list if acyclic.");
}

/// The property of a vertex at an address that outlives the read, for the
/// core to copy: a store that makes its properties on reading holds the last
/// one it made (`PropertyStore::hold`).
template<typename G>
const typename G::VertexProperty& held_vertex_property(const G& g, VertexIndex vertex)
{
    if constexpr (std::is_reference_v<decltype(g.get_vertex_property(vertex))>)
    {
        return g.get_vertex_property(vertex);
    }
    else if constexpr (requires { g.get_graph(); })
    {
        return held_vertex_property(g.get_graph(), vertex);
    }
    else
    {
        return g.get_vertex_properties().hold(g.get_vertex(vertex).property_index);
    }
}

/// Counts, index iterators, endpoints, cycle finding and properties.
template<typename G>
void bind_queries(nb::handle cls)
{
    const auto& type = typeid(G);
    zub::python::bind_container_method<std::uint64_t>(cls, type, "get_num_vertices", +[](void* g) { return graph<G>(g).get_num_vertices(); });
    zub::python::bind_container_method<std::uint64_t>(cls, type, "get_num_edges", +[](void* g) { return graph<G>(g).get_num_edges(); });
    zub::python::bind_iterator_method(cls, type, "get_vertex_indices", +[](void* g) { return vertex_index_iterator(graph<G>(g)); });
    zub::python::bind_iterator_method(cls, type, "get_edge_indices", +[](void* g) { return edge_index_iterator(graph<G>(g)); });
    zub::python::bind_index_method<VertexIndex>(cls, type, "get_source", "edge", +[](void* g, EdgeIndex edge) { return graph<G>(g).get_source(edge); });
    zub::python::bind_index_method<VertexIndex>(cls, type, "get_target", "edge", +[](void* g, EdgeIndex edge) { return graph<G>(g).get_target(edge); });
    bind_edge_cycle<G>(cls);
    zub::python::bind_value_method(cls,
                         type,
                         "get_vertex_property",
                         "vertex",
                         VertexCrossing<G>::erased(),
                         +[](void* g, VertexIndex vertex) { return VertexCrossing<G>::to_erased(held_vertex_property(graph<G>(g), vertex)); });
    // Edge stores hand out references: the core copies from the address.
    static_assert(std::is_reference_v<decltype(std::declval<const G&>().get_edge_property(EdgeIndex {}))>);
    zub::python::bind_value_method(cls,
                         type,
                         "get_edge_property",
                         "edge",
                         EdgeCrossing<G>::erased(),
                         +[](void* g, EdgeIndex edge) { return EdgeCrossing<G>::to_erased(graph<G>(g).get_edge_property(edge)); });
}

/// Degrees and neighbours, the parts of the adjacency that every kind lists
/// alike.
template<typename G>
void bind_out_neighbors(nb::handle cls)
{
    const auto& type = typeid(G);
    zub::python::bind_index_method<std::uint32_t>(cls, type, "get_out_degree", "vertex", +[](void* g, VertexIndex vertex) { return graph<G>(g).get_out_degree(vertex); });
    zub::python::bind_index_method<std::vector<VertexIndex>>(
        cls, type, "get_successor_indices", "vertex", +[](void* g, VertexIndex vertex) { return graph<G>(g).get_successor_indices(vertex); });
}

template<typename G>
void bind_in_neighbors(nb::handle cls)
{
    const auto& type = typeid(G);
    zub::python::bind_index_method<std::uint32_t>(cls, type, "get_in_degree", "vertex", +[](void* g, VertexIndex vertex) { return graph<G>(g).get_in_degree(vertex); });
    zub::python::bind_index_method<std::vector<VertexIndex>>(
        cls, type, "get_predecessor_indices", "vertex", +[](void* g, VertexIndex vertex) { return graph<G>(g).get_predecessor_indices(vertex); });
}

/// The builder's adjacency, every result a new list.
template<typename G>
void bind_listed_adjacency(nb::handle cls)
{
    const auto& type = typeid(G);
    zub::python::bind_index_method<std::vector<EdgeIndex>>(
        cls, type, "get_out_edge_indices", "vertex", +[](void* g, VertexIndex vertex) { return copy_indices(graph<G>(g).get_out_edge_indices(vertex)); });
    bind_out_neighbors<G>(cls);
    zub::python::bind_index_method<std::vector<EdgeIndex>>(
        cls, type, "get_in_edge_indices", "vertex", +[](void* g, VertexIndex vertex) { return copy_indices(graph<G>(g).get_in_edge_indices(vertex)); });
    bind_in_neighbors<G>(cls);
}

/// Out-adjacency with an out-edge iterator that keeps the graph alive.
template<typename G>
void bind_out_adjacency(nb::handle cls)
{
    zub::python::bind_iterator_method(
        cls, typeid(G), "get_out_edge_indices", "vertex", +[](void* g, VertexIndex vertex) { return out_edge_index_iterator(graph<G>(g), vertex); });
    bind_out_neighbors<G>(cls);
}

/// In-adjacency of the dynamic graph.
template<typename G>
void bind_in_adjacency(nb::handle cls)
{
    zub::python::bind_iterator_method(
        cls, typeid(G), "get_in_edge_indices", "vertex", +[](void* g, VertexIndex vertex) { return in_edge_index_iterator(graph<G>(g), vertex); });
    bind_in_neighbors<G>(cls);
}

/// Additions of the builder and the dynamic graph.
template<typename G>
void bind_additions(nb::handle cls)
{
    const auto& type = typeid(G);
    zub::python::bind_add_value(cls, type, "add_vertex", "property", VertexCrossing<G>::erased(), &add_vertex_entry<G>);
    zub::python::bind_add_at<EdgeIndex>(cls, type, "add_directed_edge", "source", "target", "property", EdgeCrossing<G>::erased(), &add_directed_edge_entry<G>);
    zub::python::bind_add_at<std::pair<EdgeIndex, EdgeIndex>>(
        cls, type, "add_undirected_edge", "lhs", "rhs", "property", EdgeCrossing<G>::erased(), &add_undirected_edge_entry<G>);
}

/// Removal and membership of the dynamic graph.
template<typename G>
void bind_removals(nb::handle cls)
{
    const auto& type = typeid(G);
    zub::python::bind_index_method<void>(cls, type, "remove_vertex", "vertex", +[](void* g, VertexIndex vertex) { graph<G>(g).remove_vertex(vertex); });
    zub::python::bind_index_method<void>(cls, type, "remove_edge", "edge", +[](void* g, EdgeIndex edge) { graph<G>(g).remove_edge(edge); });
    zub::python::bind_index_method<bool>(cls, type, "contains_vertex", "vertex", +[](void* g, VertexIndex vertex) { return graph<G>(g).contains_vertex(vertex); });
    zub::python::bind_index_method<bool>(cls, type, "contains_edge", "edge", +[](void* g, EdgeIndex edge) { return graph<G>(g).contains_edge(edge); });
}

template<typename G>
void bind_empty_constructor(nb::handle cls)
{
    zub::python::bind_default_init(cls, typeid(G), +[](void* storage) { new (storage) G(); });
}

/// Construction from a builder, which is only read.
template<typename G, typename Builder>
void bind_builder_constructor(nb::handle cls)
{
    zub::python::bind_init_from(cls, typeid(G), typeid(Builder), +[](void* storage, const void* builder) { new (storage) G(*static_cast<const Builder*>(builder)); });
}

template<typename G>
void bind_clear(nb::handle cls)
{
    zub::python::bind_container_method<void>(cls, typeid(G), "clear", +[](void* g) { graph<G>(g).clear(); });
}

/// The two halves of a bidirectional graph, as references that keep it alive.
template<typename G>
void bind_bidirectional_parts(nb::handle cls)
{
    zub::python::bind_part_method(cls, typeid(G), "get_forward_graph", typeid(typename G::ForwardGraph), +[](void* g) -> const void* { return &graph<G>(g).get_forward_graph(); });
    zub::python::bind_part_method(
        cls, typeid(G), "get_backward_graph", typeid(typename G::BackwardGraph), +[](void* g) -> const void* { return &graph<G>(g).get_backward_graph(); });
}

/// The whole method list of each container kind but the bidirectional graph,
/// in registration order; every family of graph classes uses these.

template<typename G, typename... Options>
void bind_builder_methods(nb::class_<G, Options...>& cls)
{
    bind_empty_constructor<G>(cls);
    bind_clear<G>(cls);
    bind_text<G>(cls);
    bind_queries<G>(cls);
    bind_listed_adjacency<G>(cls);
    bind_additions<G>(cls);
}

template<typename G, typename Builder, typename... Options>
void bind_static_graph_methods(nb::class_<G, Options...>& cls)
{
    bind_empty_constructor<G>(cls);
    bind_builder_constructor<G, Builder>(cls);
    bind_text<G>(cls);
    bind_queries<G>(cls);
    bind_out_adjacency<G>(cls);
}

/// No constructor: a view is only taken from a bidirectional graph.
template<typename G, typename... Options>
void bind_backward_view_methods(nb::class_<G, Options...>& cls)
{
    bind_text<G>(cls);
    bind_queries<G>(cls);
    bind_out_adjacency<G>(cls);
}

/// Whether a label graph class has an empty `__init__`.
enum class EmptyConstructor : bool
{
    without,
    with,
};

/// A read-only static graph over the labels of other bound classes, as the
/// policy subsystems hand them out (policy graphs, proof graphs): no text,
/// no construction from a builder, the labels' getters as their
/// `PropertyCrossing` says.
template<typename G, typename... Options>
void bind_label_graph_methods(nb::class_<G, Options...>& cls, EmptyConstructor constructor)
{
    if (constructor == EmptyConstructor::with)
    {
        bind_empty_constructor<G>(cls);
    }
    bind_queries<G>(cls);
    bind_out_adjacency<G>(cls);
}

/// The bidirectional graph of the label families: read through its two halves only.
template<typename G, typename Builder, typename... Options>
void bind_bidirectional_graph_methods(nb::class_<G, Options...>& cls)
{
    bind_builder_constructor<G, Builder>(cls);
    bind_text<G>(cls);
    bind_empty_constructor<G>(cls);
    bind_bidirectional_parts<G>(cls);
}

template<typename G, typename... Options>
void bind_dynamic_graph_methods(nb::class_<G, Options...>& cls)
{
    bind_empty_constructor<G>(cls);
    bind_clear<G>(cls);
    bind_text<G>(cls);
    bind_queries<G>(cls);
    bind_out_adjacency<G>(cls);
    bind_in_adjacency<G>(cls);
    bind_additions<G>(cls);
    bind_removals<G>(cls);
}

}
