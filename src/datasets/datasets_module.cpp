#include "module/definers.hpp"

namespace talvo::python
{

// Classes that a later definition needs at once are registered first: the
// state-graph functions make their default options when they are defined.
void define_datasets_module(nb::module_& m)
{
    bind_datasets_enumerations(m);
    bind_task_search_contexts(m);
    define_state_graphs(m);
    define_equivalence_graphs(m);
}

// Options, edge label, then per tag the vertex labels, the graph classes, the
// result class and the generation functions.
void define_state_graphs(nb::module_& m)
{
    bind_state_graph_edge_label(m);
    bind_state_graph_vertex_labels<qel::GroundTag>(m);
    bind_state_graph_vertex_labels<qel::LiftedTag>(m);
}

// Colour repository and factory, options, the three labels, the graph
// classes, then per tag the construction result and the generate function.
void define_equivalence_graphs(nb::module_& m)
{
    bind_color_repository(m);
    bind_equivalence_labels(m);
}

}
