#pragma once

#include "foundation/python/container_methods.hpp"
#include "foundation/view.hpp"
#include "graphs/python/py_object_property.hpp"

#include <nanobind/nanobind.h>

#include <typeinfo>

namespace talvo::graphs::python
{
namespace nb = nanobind;

/// Whether the label objects handed out by a graph keep the graph's Python
/// object alive; a label family that needs it specialises this.
template<typename P>
inline constexpr bool label_keeps_graph_alive = false;

/// A view label refers into a repository that only the graph's holders keep
/// alive.
template<typename I, typename R>
inline constexpr bool label_keeps_graph_alive<zub::View<I, R>> = true;

/// How a vertex or edge property type crosses between Python and the graph
/// containers (see `zub::python::ValueClass`). Label types are bound classes: they are
/// passed by reference, required, and handed back as new copies (so that
/// signatures name their class). `keeps_graph_alive` makes the property
/// getters keep the graph's Python object alive as long as the returned
/// label lives. `holds_python_objects` says whether a stored property refers
/// to a Python object, which the cyclic garbage collector must then see
/// (`python_object`). `from_erased` and `to_erased` convert between a
/// property and the form the type-erased core passes it in.
template<typename P>
struct PropertyCrossing
{
    static constexpr bool keeps_graph_alive = label_keeps_graph_alive<P>;
    static constexpr bool holds_python_objects = false;

    static zub::python::ValueClass erased() noexcept { return zub::python::ValueClass { &typeid(P), keeps_graph_alive }; }
    static const P& from_erased(const void* property) noexcept { return *static_cast<const P*>(property); }
    static const void* to_erased(const P& property) noexcept { return &property; }
};

/// Python-object properties: any object, None by default; unhashable objects
/// raise their hashing error before the container is touched, and reads give
/// back the stored object itself.
template<>
struct PropertyCrossing<PyObjectProperty>
{
    static constexpr bool keeps_graph_alive = false;
    static constexpr bool holds_python_objects = true;

    static PyObject* python_object(const PyObjectProperty& property) noexcept { return property.get_object().ptr(); }
    static zub::python::ValueClass erased() noexcept { return zub::python::ValueClass { nullptr, false }; }
    static PyObjectProperty from_erased(const void* property) { return PyObjectProperty(nb::borrow(static_cast<PyObject*>(const_cast<void*>(property)))); }
    static const void* to_erased(const PyObjectProperty& property) noexcept { return property.get_object().ptr(); }
};

}
