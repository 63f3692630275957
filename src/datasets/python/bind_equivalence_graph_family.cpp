#include "datasets/equivalence_labels.hpp"
#include "datasets/python/graph_family_binder.hpp"
#include "module/definers.hpp"

namespace talvo::python
{

void bind_equivalence_graph_family(nb::module_& m)
{
    using namespace datasets;
    using datasets::python::GraphFamilyNames;
    datasets::python::bind_graph_family<EquivalenceVertexLabel, EquivalenceEdgeLabel>(m, GraphFamilyNames("", "EquivalenceGraph"));
}

}
