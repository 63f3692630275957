#pragma once

#include "graphs/python/py_object_property.hpp"

#include <nanobind/nanobind.h>

namespace talvo::graphs::python
{
namespace nb = nanobind;

/// Whether the label objects handed out by a graph keep the graph's Python
/// object alive; a label family that needs it specialises this.
template<typename P>
inline constexpr bool label_keeps_graph_alive = false;

/// How a vertex or edge property type crosses between Python and the graph
/// containers. Label types are bound classes: they are passed by reference,
/// required, and handed back as new copies (so that signatures name their
/// class). `keeps_graph_alive` makes the
/// property getters keep the graph's Python object alive as long as the
/// returned label lives. `holds_python_objects` says whether a stored
/// property refers to a Python object, which the cyclic garbage collector
/// must then see (`python_object`).
template<typename P>
struct PropertyCrossing
{
    using Argument = const P&;
    static constexpr bool keeps_graph_alive = label_keeps_graph_alive<P>;
    static constexpr bool holds_python_objects = false;

    static const P& to_native(const P& property) { return property; }
    static P to_python(const P& property) { return property; }
    static auto parameter() { return nb::arg("property"); }
};

/// Python-object properties: any object, None by default; unhashable objects
/// raise their hashing error before the container is touched, and reads give
/// back the stored object itself.
template<>
struct PropertyCrossing<PyObjectProperty>
{
    using Argument = nb::object;
    static constexpr bool keeps_graph_alive = false;
    static constexpr bool holds_python_objects = true;

    static PyObject* python_object(const PyObjectProperty& property) noexcept { return property.get_object().ptr(); }
    static PyObjectProperty to_native(nb::object property) { return PyObjectProperty(std::move(property)); }
    static nb::object to_python(const PyObjectProperty& property) { return property.get_object(); }
    static auto parameter() { return nb::arg("property") = nb::none(); }
};

}
