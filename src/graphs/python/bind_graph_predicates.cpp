/*
 * Registers four graph predicates as module functions for four graph types. Repeating a name in
 * `m.def` adds an overload rather than replacing the earlier one, so `is_loopless` ends up with
 * four, tried in the order of the calls below.
 */
#include "graphs/python/bindings.hpp"
#include "graphs/python/object_graph_algorithms.hpp"

namespace talvo::python
{

namespace
{
template<typename G>
void bind_predicates_for(nb::module_& m)
{
    m.def("is_loopless", &graphs::is_loopless<G>, nb::arg("graph"));
    m.def("is_multi_graph", &graphs::is_multi_graph<G>, nb::arg("graph"));
    m.def("is_symmetric", &graphs::is_symmetric<G>, nb::arg("graph"));
    m.def("is_simple_undirected", &graphs::is_simple_undirected<G>, nb::arg("graph"));
}
}

void bind_graph_predicates(nb::module_& m)
{
    using namespace talvo::graphs::python;
    bind_predicates_for<PyDynamicGraph>(m);
    bind_predicates_for<PyStaticGraphBuilder>(m);
    bind_predicates_for<PyStaticGraph>(m);
    bind_predicates_for<PyBackwardStaticGraphView>(m);
}

}
