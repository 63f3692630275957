/*
 * Registers the labels of equivalence graphs: plain vertex, annotated vertex and edge. Each class
 * gets a default constructor, then its fields, then the common label protocol. With the
 * constructor Python can make such labels itself, which graphs built in Python need.
 */
#include "datasets/equivalence_labels.hpp"
#include "datasets/python/bindings.hpp"
#include "datasets/python/label_binder.hpp"

#include <new>

namespace talvo::python
{

void bind_equivalence_labels(nb::module_& m)
{
    using namespace datasets;
    using datasets::python::bind_label_field;
    using datasets::python::bind_label_protocol;
    using zub::python::bind_default_init;

    nb::class_<EquivalenceVertexLabel> vertex(m, "EquivalenceVertexLabel");
    // `storage` is memory in which no label exists yet, so placement new constructs one there;
    // assigning to it would be undefined. The unary plus turns the lambda, which captures nothing,
    // into a plain function pointer.
    bind_default_init(vertex, typeid(EquivalenceVertexLabel), +[](void* storage) { new (storage) EquivalenceVertexLabel(); });
    bind_label_field(vertex, "state_graph_index", &EquivalenceVertexLabel::state_graph_index);
    bind_label_field(vertex, "state_vertex_index", &EquivalenceVertexLabel::state_vertex_index);
    bind_label_protocol(vertex);

    nb::class_<AnnotatedEquivalenceVertexLabel> annotated(m, "AnnotatedEquivalenceVertexLabel");
    bind_default_init(annotated, typeid(AnnotatedEquivalenceVertexLabel), +[](void* storage) { new (storage) AnnotatedEquivalenceVertexLabel(); });
    bind_label_field(annotated, "state_graph_index", &AnnotatedEquivalenceVertexLabel::state_graph_index);
    bind_label_field(annotated, "state_vertex_index", &AnnotatedEquivalenceVertexLabel::state_vertex_index);
    // The two indices above locate the state just as in the plain label; the fields from here on
    // are what annotation adds.
    bind_label_field(annotated, "goal_distance", &AnnotatedEquivalenceVertexLabel::goal_distance);
    bind_label_field(annotated, "is_initial", &AnnotatedEquivalenceVertexLabel::is_initial);
    bind_label_field(annotated, "is_goal", &AnnotatedEquivalenceVertexLabel::is_goal);
    bind_label_field(annotated, "is_alive", &AnnotatedEquivalenceVertexLabel::is_alive);
    bind_label_field(annotated, "is_unsolvable", &AnnotatedEquivalenceVertexLabel::is_unsolvable);
    bind_label_protocol(annotated);

    nb::class_<EquivalenceEdgeLabel> edge(m, "EquivalenceEdgeLabel");
    bind_default_init(edge, typeid(EquivalenceEdgeLabel), +[](void* storage) { new (storage) EquivalenceEdgeLabel(); });
    // The pair is read together: `state_edge_index` counts within the state graph that
    // `state_graph_index` names, so neither identifies an edge alone.
    bind_label_field(edge, "state_graph_index", &EquivalenceEdgeLabel::state_graph_index);
    bind_label_field(edge, "state_edge_index", &EquivalenceEdgeLabel::state_edge_index);
    bind_label_protocol(edge);
}

}
