/*
 * Registers the StateGraph family once for the ground and once for the lifted tag. The vertex
 * label type depends on the tag, while both families share StateGraphEdgeLabel.
 */
#include "datasets/python/graph_family_binder.hpp"
#include "datasets/python/state_graph_label_crossing.hpp"
#include "module/definers.hpp"
#include "module/tag_names.hpp"

namespace talvo::python
{

template<typename T>
void bind_state_graph_family(nb::module_& m)
{
    using namespace datasets;
    using datasets::python::GraphFamilyNames;
    datasets::python::bind_graph_family<StateGraphVertexLabel<T>, StateGraphEdgeLabel>(m, GraphFamilyNames(tagged_name<T>(""), "StateGraph"));
}

template void bind_state_graph_family<qel::GroundTag>(nb::module_&);
template void bind_state_graph_family<qel::LiftedTag>(nb::module_&);

}
