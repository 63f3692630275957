/*
 * Registers the labels that state graphs carry: one edge label for both tags, and a plain and an
 * annotated vertex label for each tag. Python can read and compare labels but gets neither a
 * constructor nor writable fields. Fields are bound first, then the common label protocol.
 */
#include "datasets/python/bindings.hpp"
#include "datasets/python/label_binder.hpp"
#include "datasets/python/tag_names.hpp"
#include "datasets/state_graph_labels.hpp"

namespace talvo::python
{

// Not a template, because StateGraphEdgeLabel does not depend on the tag; calling it once serves
// the ground and the lifted graphs, and a second call would register the same class again.
void bind_state_graph_edge_label(nb::module_& m)
{
    using datasets::StateGraphEdgeLabel;
    using datasets::python::bind_read_only_label_field;

    nb::class_<StateGraphEdgeLabel> edge(m, "StateGraphEdgeLabel");
    bind_read_only_label_field(edge, "action", &StateGraphEdgeLabel::action);
    bind_read_only_label_field(edge, "cost", &StateGraphEdgeLabel::cost);
    datasets::python::bind_label_protocol(edge);
}

template<typename T>
void bind_state_graph_vertex_labels(nb::module_& m)
{
    using Plain = datasets::StateGraphVertexLabel<T>;
    using Annotated = datasets::AnnotatedStateGraphVertexLabel<T>;
    using datasets::python::bind_read_only_label_field;

    // Labels are made by graph generation only: no constructor.
    nb::class_<Plain> plain(m, tagged_name<T>("StateGraphVertexLabel").c_str());
    bind_read_only_label_field(plain, "state", &Plain::state);
    datasets::python::bind_label_protocol(plain);

    // A separate class and not a Python subclass of the plain label: no base is named, so
    // isinstance against the plain label is false, and `state` has to be bound again.
    nb::class_<Annotated> annotated(m, tagged_name<T>("AnnotatedStateGraphVertexLabel").c_str());
    bind_read_only_label_field(annotated, "state", &Annotated::state);
    bind_read_only_label_field(annotated, "goal_distance", &Annotated::goal_distance);
    bind_read_only_label_field(annotated, "is_initial", &Annotated::is_initial);
    bind_read_only_label_field(annotated, "is_goal", &Annotated::is_goal);
    bind_read_only_label_field(annotated, "is_alive", &Annotated::is_alive);
    bind_read_only_label_field(annotated, "is_unsolvable", &Annotated::is_unsolvable);
    datasets::python::bind_label_protocol(annotated);
}

template void bind_state_graph_vertex_labels<qel::GroundTag>(nb::module_&);
template void bind_state_graph_vertex_labels<qel::LiftedTag>(nb::module_&);

}
