/*
 * Registers with Python the graph family whose vertices carry annotated equivalence labels and
 * whose edges carry the same label type as the plain equivalence graph's.
 */
#include "datasets/equivalence_labels.hpp"
#include "datasets/label_graph_cycles.hpp"
#include "datasets/python/bindings.hpp"
#include "graphs/python/family_binder.hpp"

namespace talvo::python
{

// No generation function makes these graphs; Python builds them.
void bind_annotated_equivalence_graph_family(nb::module_& m)
{
    using namespace datasets;
    using graphs::python::GraphFamilyNames;
    graphs::python::bind_graph_family<AnnotatedEquivalenceVertexLabel, EquivalenceEdgeLabel>(m, GraphFamilyNames("", "AnnotatedEquivalenceGraph"));
}

}
