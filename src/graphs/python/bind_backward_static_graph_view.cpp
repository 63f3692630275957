#include "graphs/python/container_binder.hpp"
#include "graphs/python/py_object_graphs.hpp"
#include "module/definers.hpp"

namespace talvo::python
{

/// No constructor: a view is only taken from a bidirectional graph.
void bind_backward_static_graph_view(nb::module_& m)
{
    using namespace talvo::graphs::python;
    nb::class_<PyBackwardStaticGraphView> cls(m, "BackwardStaticGraphView");
    bind_text(cls);
    bind_queries(cls);
    bind_out_adjacency(cls);
}

}
