#include "datasets/python/bindings.hpp"
#include "qel/tags.hpp"

namespace talvo::python
{

namespace
{
/// The vertex labels, the plain and the annotated graph classes, the result
/// class and the generation functions of one tag.
template<typename T>
void define_state_graphs_for(nb::module_& m)
{
    bind_state_graph_vertex_labels<T>(m);
    bind_state_graph_families<T>(m);
    bind_state_graph_generation<T>(m);
}

// Options and edge label, then everything of the ground tag before the lifted.
void define_state_graphs(nb::module_& m)
{
    bind_state_graph_generation_options(m);
    bind_state_graph_edge_label(m);
    define_state_graphs_for<qel::GroundTag>(m);
    define_state_graphs_for<qel::LiftedTag>(m);
}

// Colour repository and factory, options, the three labels, the graph
// classes, then per tag the construction result and the generate function.
void define_equivalence_graphs(nb::module_& m)
{
    bind_color_repository(m);
    bind_equivalence_graph_generation_options(m);
    bind_equivalence_labels(m);
    bind_equivalence_graph_family(m);
    bind_annotated_equivalence_graph_family(m);
    bind_equivalence_graph_generation<qel::GroundTag>(m);
    bind_equivalence_graph_generation<qel::LiftedTag>(m);
}
}

/// The order is part of the interface: classes that a later definition needs
/// at once are registered first (the state-graph functions make their
/// default options when they are defined), and the module lists its names in
/// this order.
void define_datasets_module(nb::module_& m)
{
    bind_datasets_enumerations(m);
    bind_task_search_contexts(m);
    define_state_graphs(m);
    define_equivalence_graphs(m);
}

}
