/*
 * Defines the eight table-less descriptors of the state-graph containers, one for each combination
 * of ground or lifted tag, plain or annotated vertex label, and forward or bidirectional
 * container. They share the two name-only columns of graph_columns, and constinit guarantees that
 * their contents are ready before any dynamic initializer runs.
 */
#include "serialization/types/graphs.hpp"

namespace zub::serialization::types
{

// A bidirectional graph is serialized as its forward graph, whose error it raises.
constinit NativeType const ground_state_graph = no_table_type<PlainStateGraph<qel::GroundTag>>(graph_columns);
constinit NativeType const ground_bidirectional_state_graph =
    no_table_type<BidirectionalPlainStateGraph<qel::GroundTag>, PlainStateGraph<qel::GroundTag>>(graph_columns);
constinit NativeType const ground_annotated_state_graph = no_table_type<AnnotatedStateGraph<qel::GroundTag>>(graph_columns);
// Tag and label kind must agree in both arguments, so that the second is the forward counterpart
// of the first.
constinit NativeType const ground_bidirectional_annotated_state_graph =
    no_table_type<BidirectionalAnnotatedStateGraph<qel::GroundTag>, AnnotatedStateGraph<qel::GroundTag>>(graph_columns);
constinit NativeType const lifted_state_graph = no_table_type<PlainStateGraph<qel::LiftedTag>>(graph_columns);
constinit NativeType const lifted_bidirectional_state_graph =
    no_table_type<BidirectionalPlainStateGraph<qel::LiftedTag>, PlainStateGraph<qel::LiftedTag>>(graph_columns);
constinit NativeType const lifted_annotated_state_graph = no_table_type<AnnotatedStateGraph<qel::LiftedTag>>(graph_columns);
constinit NativeType const lifted_bidirectional_annotated_state_graph =
    no_table_type<BidirectionalAnnotatedStateGraph<qel::LiftedTag>, AnnotatedStateGraph<qel::LiftedTag>>(graph_columns);

}
