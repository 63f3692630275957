/*
 * Creates the Python class `DynamicGraph` and hands it to `bind_dynamic_graph_methods`, which
 * fixes the method list and its order.
 */
#include "graphs/python/bindings.hpp"
#include "graphs/python/container_binder.hpp"
#include "graphs/python/py_object_graphs.hpp"

namespace talvo::python
{

void bind_dynamic_graph(nb::module_& m)
{
    using namespace talvo::graphs::python;
    nb::class_<PyDynamicGraph> cls(m, "DynamicGraph");
    bind_dynamic_graph_methods(cls);
}

}
