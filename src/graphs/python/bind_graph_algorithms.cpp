#include "graphs/python/bindings.hpp"

namespace talvo::python
{

/// Every algorithm function tries its overloads in this order of graph types.
void bind_graph_algorithms(nb::module_& m)
{
    bind_dynamic_graph_algorithms(m);
    bind_static_graph_algorithms(m);
    bind_backward_static_graph_view_algorithms(m);
}

}
