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
}

}
