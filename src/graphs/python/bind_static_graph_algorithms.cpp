/*
 * Adds the `PyStaticGraph` overloads of the traversal, certificate and shortest-path functions to
 * the module, leaving the definitions to templates shared across graph types.
 */
#include "graphs/python/algorithm_binder.hpp"
#include "graphs/python/bindings.hpp"
#include "graphs/python/certificate_binder.hpp"
#include "graphs/python/py_object_graphs.hpp"

namespace talvo::python
{

void bind_static_graph_algorithms(nb::module_& m)
{
    using namespace talvo::graphs::python;
    bind_traversal_functions<PyStaticGraph>(m);
    bind_certificate_functions_for<PyStaticGraph>(m);
    bind_shortest_path_functions<PyStaticGraph>(m);
}

}
