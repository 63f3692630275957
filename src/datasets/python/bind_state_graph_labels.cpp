#include "datasets/python/bindings.hpp"
#include "datasets/python/label_binder.hpp"
#include "datasets/python/tag_names.hpp"
#include "datasets/state_graph_labels.hpp"

namespace talvo::python
{

void bind_state_graph_edge_label(nb::module_& m)
{
    using datasets::StateGraphEdgeLabel;

    nb::class_<StateGraphEdgeLabel> edge(m, "StateGraphEdgeLabel");
    edge.def_ro("action", &StateGraphEdgeLabel::action).def_ro("cost", &StateGraphEdgeLabel::cost);
    datasets::python::bind_label_protocol(edge);
}

template<typename T>
void bind_state_graph_vertex_labels(nb::module_& m)
{
    using Plain = datasets::StateGraphVertexLabel<T>;
    using Annotated = datasets::AnnotatedStateGraphVertexLabel<T>;

    // Labels are made by graph generation only: no constructor.
    nb::class_<Plain> plain(m, tagged_name<T>("StateGraphVertexLabel").c_str());
    plain.def_ro("state", &Plain::state);
    datasets::python::bind_label_protocol(plain);

    nb::class_<Annotated> annotated(m, tagged_name<T>("AnnotatedStateGraphVertexLabel").c_str());
    annotated.def_ro("state", &Annotated::state)
        .def_ro("goal_distance", &Annotated::goal_distance)
        .def_ro("is_initial", &Annotated::is_initial)
        .def_ro("is_goal", &Annotated::is_goal)
        .def_ro("is_alive", &Annotated::is_alive)
        .def_ro("is_unsolvable", &Annotated::is_unsolvable);
    datasets::python::bind_label_protocol(annotated);
}

template void bind_state_graph_vertex_labels<qel::GroundTag>(nb::module_&);
template void bind_state_graph_vertex_labels<qel::LiftedTag>(nb::module_&);

}
