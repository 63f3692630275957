#pragma once

#include "foundation/thread_exception_state.hpp"
#include "graphs/indices.hpp"
#include "graphs/python/property_crossing.hpp"
#include "graphs/python/py_object_graphs.hpp"

#include <utility>

namespace talvo::graphs::python
{

/// The container behind the type-erased core's pointer.
template<typename G>
G& graph(void* erased) noexcept
{
    return *static_cast<G*>(erased);
}

/// The additions of the builder and the dynamic graph as the type-erased core
/// calls them, once per vertex or edge a Python program adds. Each makes the
/// thread's C++ exception state first: a graph grows without bound, so that
/// running out of memory while it grows raises MemoryError on any thread.

template<typename G>
VertexIndex add_vertex_entry(void* g, const void* property)
{
    zub::make_thread_exception_state();
    return graph<G>(g).add_vertex(PropertyCrossing<typename G::VertexProperty>::from_erased(property));
}

template<typename G>
EdgeIndex add_directed_edge_entry(void* g, VertexIndex source, VertexIndex target, const void* property)
{
    zub::make_thread_exception_state();
    return graph<G>(g).add_directed_edge(source, target, PropertyCrossing<typename G::EdgeProperty>::from_erased(property));
}

template<typename G>
std::pair<EdgeIndex, EdgeIndex> add_undirected_edge_entry(void* g, VertexIndex lhs, VertexIndex rhs, const void* property)
{
    zub::make_thread_exception_state();
    return graph<G>(g).add_undirected_edge(lhs, rhs, PropertyCrossing<typename G::EdgeProperty>::from_erased(property));
}

}

// Those of the Python-object containers are engine code, compiled for speed
// with the algorithms over them (object_graph_algorithms.hpp), in
// object_graph_algorithms_static.cpp and object_graph_algorithms_dynamic.cpp.
#define TALVO_OBJECT_GRAPH_ADDITIONS(EXTERN, G)                                                                  \
    EXTERN template VertexIndex python::add_vertex_entry<G>(void*, const void*);                                 \
    EXTERN template EdgeIndex python::add_directed_edge_entry<G>(void*, VertexIndex, VertexIndex, const void*); \
    EXTERN template std::pair<EdgeIndex, EdgeIndex> python::add_undirected_edge_entry<G>(void*, VertexIndex, VertexIndex, const void*);

namespace talvo::graphs
{
TALVO_OBJECT_GRAPH_ADDITIONS(extern, python::PyStaticGraphBuilder)
TALVO_OBJECT_GRAPH_ADDITIONS(extern, python::PyDynamicGraph)
}
