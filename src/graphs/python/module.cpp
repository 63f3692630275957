#include "graphs/python/bindings.hpp"

namespace talvo::python
{

/// The order is part of the interface: a class must exist before a signature
/// names it, and each overloaded function tries its graph classes in the
/// order they are registered here.
void define_graphs_module(nb::module_& m)
{
    bind_certificate_classes(m);
    bind_dynamic_graph(m);
    bind_static_graph_builder(m);
    bind_static_graph(m);
    bind_backward_static_graph_view(m);
    bind_bidirectional_static_graph(m);
    bind_traversal_visitors(m);
    bind_graph_predicates(m);
    bind_graph_algorithms(m);
}

}
