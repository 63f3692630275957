#include "datasets/equivalence_labels.hpp"
#include "datasets/python/bindings.hpp"
#include "datasets/python/label_binder.hpp"

namespace talvo::python
{

void bind_equivalence_labels(nb::module_& m)
{
    using namespace datasets;

    nb::class_<EquivalenceVertexLabel> vertex(m, "EquivalenceVertexLabel");
    vertex.def(nb::init<>())
        .def_rw("state_graph_index", &EquivalenceVertexLabel::state_graph_index)
        .def_rw("state_vertex_index", &EquivalenceVertexLabel::state_vertex_index);
    datasets::python::bind_label_protocol(vertex);

    nb::class_<AnnotatedEquivalenceVertexLabel> annotated(m, "AnnotatedEquivalenceVertexLabel");
    annotated.def(nb::init<>())
        .def_rw("state_graph_index", &AnnotatedEquivalenceVertexLabel::state_graph_index)
        .def_rw("state_vertex_index", &AnnotatedEquivalenceVertexLabel::state_vertex_index)
        .def_rw("goal_distance", &AnnotatedEquivalenceVertexLabel::goal_distance)
        .def_rw("is_initial", &AnnotatedEquivalenceVertexLabel::is_initial)
        .def_rw("is_goal", &AnnotatedEquivalenceVertexLabel::is_goal)
        .def_rw("is_alive", &AnnotatedEquivalenceVertexLabel::is_alive)
        .def_rw("is_unsolvable", &AnnotatedEquivalenceVertexLabel::is_unsolvable);
    datasets::python::bind_label_protocol(annotated);

    nb::class_<EquivalenceEdgeLabel> edge(m, "EquivalenceEdgeLabel");
    edge.def(nb::init<>())
        .def_rw("state_graph_index", &EquivalenceEdgeLabel::state_graph_index)
        .def_rw("state_edge_index", &EquivalenceEdgeLabel::state_edge_index);
    datasets::python::bind_label_protocol(edge);
}

}
