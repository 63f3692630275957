/*
 * Adds the backward view's overloads of the traversal, certificate and shortest-path functions to
 * the given module, by instantiating the shared binder templates for that graph type.
 */
#include "graphs/python/algorithm_binder.hpp"
#include "graphs/python/bindings.hpp"
#include "graphs/python/certificate_binder.hpp"
#include "graphs/python/py_object_graphs.hpp"

namespace talvo::python
{

void bind_backward_static_graph_view_algorithms(nb::module_& m)
{
    using namespace talvo::graphs::python;
    bind_traversal_functions<PyBackwardStaticGraphView>(m);
    bind_certificate_functions_for<PyBackwardStaticGraphView>(m);
    bind_shortest_path_functions<PyBackwardStaticGraphView>(m);
}

}
