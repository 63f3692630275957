/*
 * Registers the graph family of the plain equivalence labels, then writes the docstring of its
 * bidirectional static graph class.
 */
#include "datasets/equivalence_labels.hpp"
#include "datasets/label_graph_cycles.hpp"
#include "datasets/python/bindings.hpp"
#include "graphs/python/family_binder.hpp"

namespace talvo::python
{

void bind_equivalence_graph_family(nb::module_& m)
{
    using namespace datasets;
    using graphs::python::GraphFamilyNames;
    graphs::python::bind_graph_family<EquivalenceVertexLabel, EquivalenceEdgeLabel>(m, GraphFamilyNames("", "EquivalenceGraph"));
    // Has to follow the binder call above: nb::type finds a class only once it is registered, and
    // before that there is no type object to take the `__doc__`.
    nb::type<graphs::BidirectionalStaticGraph<EquivalenceVertexLabel, EquivalenceEdgeLabel>>().attr("__doc__") =
        "The graph of equivalent states that generate_ground_equivalence_graph and generate_lifted_equivalence_graph return: a vertex per "
        "class of equivalent states, whose label names a state graph of the generation result by its position and a vertex of it; "
        "get_forward_graph() and get_backward_graph() read it along and against its edges. Its text is its DOT text.";
}

}
