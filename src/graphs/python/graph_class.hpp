#pragma once

#include "graphs/bidirectional_static_graph.hpp"
#include "graphs/python/property_crossing.hpp"

#include <nanobind/nanobind.h>

#include <cstdint>
#include <type_traits>
#include <utility>

namespace talvo::graphs::python
{
namespace nb = nanobind;

/// The part of a container that owns its property stores: a bidirectional
/// graph's forward graph, or the container itself.
template<typename G>
const G& store_owner(const G& graph) noexcept
{
    return graph;
}

template<typename V, typename E>
const StaticGraph<V, E>& store_owner(const BidirectionalStaticGraph<V, E>& graph) noexcept
{
    return graph.get_forward_graph();
}

template<typename G>
using StoreOwner = std::remove_cvref_t<decltype(store_owner(std::declval<const G&>()))>;

/// Whether a container owns stores of properties that refer to Python
/// objects; views own none.
template<typename G>
concept OwnsPythonObjects = requires(const StoreOwner<G>& owner) { owner.get_vertex_properties(); }
                            && (PropertyCrossing<typename StoreOwner<G>::VertexProperty>::holds_python_objects
                                || PropertyCrossing<typename StoreOwner<G>::EdgeProperty>::holds_python_objects);

/// Visits the Python object of every stored property, as `tp_traverse` does.
template<typename P>
int visit_stored_objects(const PropertyStore<P>& store, visitproc visit, void* arg)
{
    if constexpr (PropertyCrossing<P>::holds_python_objects)
    {
        for (std::uint64_t position = 0; position < store.size(); ++position)
        {
            if (const int result = visit(PropertyCrossing<P>::python_object(store[position]), arg); result != 0)
            {
                return result;
            }
        }
    }
    return 0;
}

/// The collector's view of a container instance: its type and every Python
/// object its properties hold. An instance whose constructor has not
/// finished (it may run Python code) holds nothing yet for the collector.
template<typename G>
int traverse_container(PyObject* self, visitproc visit, void* arg)
{
    Py_VISIT(Py_TYPE(self));
    if (!nb::inst_ready(self))
    {
        return 0;
    }
    const auto& owner = store_owner(*nb::inst_ptr<G>(self));
    if (const int result = visit_stored_objects(owner.get_vertex_properties(), visit, arg); result != 0)
    {
        return result;
    }
    return visit_stored_objects(owner.get_edge_properties(), visit, arg);
}

/// Breaks a reference cycle through a container by emptying it; it is left
/// a valid empty graph.
template<typename G>
int clear_container(PyObject* self) noexcept
{
    if (nb::inst_ready(self))
    {
        nb::inst_ptr<G>(self)->clear();
    }
    return 0;
}

template<typename G>
inline const PyType_Slot collector_slots[] = {
    { Py_tp_traverse, reinterpret_cast<void*>(&traverse_container<G>) },
    { Py_tp_clear, reinterpret_cast<void*>(&clear_container<G>) },
    { 0, nullptr },
};

/// The Python class of a graph container. A container whose properties hold
/// Python objects takes part in the cyclic garbage collector, since a
/// property may refer back to its graph, and accepts weak references.
template<typename G>
nb::class_<G> graph_class(nb::handle scope, const char* name)
{
    if constexpr (OwnsPythonObjects<G>)
    {
        return nb::class_<G>(scope, name, nb::type_slots(collector_slots<G>), nb::is_weak_referenceable());
    }
    else
    {
        return nb::class_<G>(scope, name);
    }
}

}
