/*
 * Creates the Python class `StaticGraphBuilder` through `graph_class`, which adds garbage
 * collector support when the stored properties hold Python objects.
 */
#include "graphs/python/bindings.hpp"
#include "graphs/python/container_binder.hpp"
#include "graphs/python/graph_class.hpp"
#include "graphs/python/object_graph_algorithms.hpp"
#include "graphs/python/py_object_graphs.hpp"

namespace talvo::python
{

void bind_static_graph_builder(nb::module_& m)
{
    using namespace talvo::graphs::python;
    auto cls = graph_class<PyStaticGraphBuilder>(m, "StaticGraphBuilder");
    bind_builder_methods(cls);
}

}
