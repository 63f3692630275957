/*
 * Registers the Python class `BackwardStaticGraphView` on the given module and hands the class
 * object to the binder of its methods.
 */
#include "graphs/python/bindings.hpp"
#include "graphs/python/container_binder.hpp"
#include "graphs/python/object_graph_algorithms.hpp"
#include "graphs/python/py_object_graphs.hpp"

namespace talvo::python
{

void bind_backward_static_graph_view(nb::module_& m)
{
    using namespace talvo::graphs::python;
    nb::class_<PyBackwardStaticGraphView> cls(m, "BackwardStaticGraphView");
    bind_backward_view_methods(cls);
}

}
