/*
 * Runs `bind_edge_cycle` for four graph types; the template argument alone selects the type, and
 * the module handle goes unused.
 */
#include "graphs/python/edge_cycle_binder.hpp"
#include "graphs/python/py_object_graphs.hpp"
#include "module/definers.hpp"

namespace talvo::python
{

void bind_edge_cycles(nb::module_&)
{
    using namespace talvo::graphs::python;
    bind_edge_cycle<PyDynamicGraph>();
    bind_edge_cycle<PyStaticGraphBuilder>();
    bind_edge_cycle<PyStaticGraph>();
    bind_edge_cycle<PyBackwardStaticGraphView>();
}

}
