/*
 * Registers the Python class `BidirectionalStaticGraph` by passing one class object through the
 * shared binders for its constructors, parts and text; the builder constructor is instantiated for
 * `PyStaticGraphBuilder`.
 */
#include "graphs/python/bindings.hpp"
#include "graphs/python/container_binder.hpp"
#include "graphs/python/graph_class.hpp"
#include "graphs/python/py_object_graphs.hpp"

namespace talvo::python
{

void bind_bidirectional_static_graph(nb::module_& m)
{
    using namespace talvo::graphs::python;
    auto cls = graph_class<PyBidirectionalStaticGraph>(m, "BidirectionalStaticGraph");
    bind_empty_constructor<PyBidirectionalStaticGraph>(cls);
    bind_builder_constructor<PyBidirectionalStaticGraph, PyStaticGraphBuilder>(cls);
    bind_bidirectional_parts<PyBidirectionalStaticGraph>(cls);
    bind_text<PyBidirectionalStaticGraph>(cls);
}

}
