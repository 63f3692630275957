/*
 * Creates the Python class `StaticGraph`; naming the builder type as second template argument is
 * what gives it a constructor from `PyStaticGraphBuilder`.
 */
#include "graphs/python/bindings.hpp"
#include "graphs/python/container_binder.hpp"
#include "graphs/python/py_object_graphs.hpp"

namespace talvo::python
{

void bind_static_graph(nb::module_& m)
{
    using namespace talvo::graphs::python;
    nb::class_<PyStaticGraph> cls(m, "StaticGraph");
    bind_static_graph_methods<PyStaticGraph, PyStaticGraphBuilder>(cls);
}

}
