#include "datasets/equivalence_labels.hpp"
#include "datasets/python/graph_family_binder.hpp"
#include "module/definers.hpp"

namespace talvo::python
{

// No generation function makes these graphs; Python builds them.
void bind_annotated_equivalence_graph_family(nb::module_& m)
{
    using namespace datasets;
    using datasets::python::GraphFamilyNames;
    datasets::python::bind_graph_family<AnnotatedEquivalenceVertexLabel, EquivalenceEdgeLabel>(m, GraphFamilyNames("", "AnnotatedEquivalenceGraph"));
}

}
