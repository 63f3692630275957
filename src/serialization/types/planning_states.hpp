/*
 * Binds each planning state, node and label type to its table type through a specialization of
 * declaration_of that holds only an address, so columns and keys can stay in the source file.
 */
#pragma once

// Planning states, search nodes and the labels of state graphs: table types
// whose values are no formalism views. A state's row lists what holds in it;
// nodes and labels name their state's row.

#include "datasets/state_graph_labels.hpp"
#include "qel/planning/node.hpp"
#include "qel/planning/state_view.hpp"
#include "serialization/native_type.hpp"

namespace zub::serialization::types
{

template<typename T>
using StateView = qel::planning::StateView<T>;

// Without extern, a const at namespace scope would have internal linkage and could not name the
// definition in the source file.
extern NativeType const ground_state_view;
extern NativeType const lifted_state_view;
extern NativeType const ground_node;
extern NativeType const lifted_node;
extern NativeType const ground_vertex_label;
extern NativeType const ground_annotated_vertex_label;
extern NativeType const lifted_vertex_label;
extern NativeType const lifted_annotated_vertex_label;
extern NativeType const edge_label;

}

namespace zub::serialization
{
// Each specialization must be declared before any use that would instantiate declaration_of for
// its type.
template<>
inline constexpr NativeType const* declaration_of<types::StateView<qel::GroundTag>> = &types::ground_state_view;
template<>
inline constexpr NativeType const* declaration_of<types::StateView<qel::LiftedTag>> = &types::lifted_state_view;
template<>
inline constexpr NativeType const* declaration_of<qel::planning::Node<qel::GroundTag>> = &types::ground_node;
template<>
inline constexpr NativeType const* declaration_of<qel::planning::Node<qel::LiftedTag>> = &types::lifted_node;
template<>
inline constexpr NativeType const* declaration_of<talvo::datasets::StateGraphVertexLabel<qel::GroundTag>> = &types::ground_vertex_label;
template<>
inline constexpr NativeType const* declaration_of<talvo::datasets::AnnotatedStateGraphVertexLabel<qel::GroundTag>> = &types::ground_annotated_vertex_label;
template<>
inline constexpr NativeType const* declaration_of<talvo::datasets::StateGraphVertexLabel<qel::LiftedTag>> = &types::lifted_vertex_label;
template<>
inline constexpr NativeType const* declaration_of<talvo::datasets::AnnotatedStateGraphVertexLabel<qel::LiftedTag>> = &types::lifted_annotated_vertex_label;
// Edge labels take no ground or lifted tag, so one specialization is enough.
template<>
inline constexpr NativeType const* declaration_of<talvo::datasets::StateGraphEdgeLabel> = &types::edge_label;
}
