/*
 * Names the state-graph container types and ties each of the eight concrete ones to its
 * native-type descriptor at compile time. The aliases build up in two steps: a container over any
 * vertex label, then that container with the plain or annotated label of tag T. The descriptors
 * are defined in graphs.cpp, and the declaration_of specializations give their addresses, so
 * generic code gets from a graph type to its descriptor without a run-time search.
 */
#pragma once

// The graph containers of the state graphs: types without a table, whose
// classes carry `Fields` and whose values always fail to serialize. The
// proof graphs are declared beside their labels (proof_labels.hpp).

#include "datasets/state_graph_labels.hpp"
#include "graphs/bidirectional_static_graph.hpp"
#include "graphs/static_graph.hpp"
#include "serialization/native_type.hpp"

namespace zub::serialization::types
{

// V varies while the edge label is fixed, so the graphs built from this alias differ only in their
// vertices.
template<typename V>
using StateGraph = talvo::graphs::StaticGraph<V, talvo::datasets::StateGraphEdgeLabel>;
template<typename V>
using BidirectionalStateGraph = talvo::graphs::BidirectionalStaticGraph<V, talvo::datasets::StateGraphEdgeLabel>;

template<typename T>
using PlainStateGraph = StateGraph<talvo::datasets::StateGraphVertexLabel<T>>;
template<typename T>
using BidirectionalPlainStateGraph = BidirectionalStateGraph<talvo::datasets::StateGraphVertexLabel<T>>;
template<typename T>
using AnnotatedStateGraph = StateGraph<talvo::datasets::AnnotatedStateGraphVertexLabel<T>>;
template<typename T>
using BidirectionalAnnotatedStateGraph = BidirectionalStateGraph<talvo::datasets::AnnotatedStateGraphVertexLabel<T>>;

/// The columns of every graph type: names only, never written.
inline constexpr Column graph_columns[] = { name_only("vertices"), name_only("edges") };

// A const object at namespace scope has internal linkage by default; extern makes all units share
// the one definition and its address.
extern NativeType const ground_state_graph;
extern NativeType const ground_bidirectional_state_graph;
extern NativeType const ground_annotated_state_graph;
extern NativeType const ground_bidirectional_annotated_state_graph;
extern NativeType const lifted_state_graph;
extern NativeType const lifted_bidirectional_state_graph;
extern NativeType const lifted_annotated_state_graph;
extern NativeType const lifted_bidirectional_annotated_state_graph;

}

namespace zub::serialization
{
// A specialization must be visible before declaration_of is first used for its type. A further tag
// or label kind needs its own descriptor, definition and specialization.
template<>
inline constexpr NativeType const* declaration_of<types::PlainStateGraph<qel::GroundTag>> = &types::ground_state_graph;
template<>
inline constexpr NativeType const* declaration_of<types::BidirectionalPlainStateGraph<qel::GroundTag>> = &types::ground_bidirectional_state_graph;
template<>
inline constexpr NativeType const* declaration_of<types::AnnotatedStateGraph<qel::GroundTag>> = &types::ground_annotated_state_graph;
template<>
inline constexpr NativeType const* declaration_of<types::BidirectionalAnnotatedStateGraph<qel::GroundTag>> =
    &types::ground_bidirectional_annotated_state_graph;
template<>
inline constexpr NativeType const* declaration_of<types::PlainStateGraph<qel::LiftedTag>> = &types::lifted_state_graph;
template<>
inline constexpr NativeType const* declaration_of<types::BidirectionalPlainStateGraph<qel::LiftedTag>> = &types::lifted_bidirectional_state_graph;
template<>
inline constexpr NativeType const* declaration_of<types::AnnotatedStateGraph<qel::LiftedTag>> = &types::lifted_annotated_state_graph;
template<>
inline constexpr NativeType const* declaration_of<types::BidirectionalAnnotatedStateGraph<qel::LiftedTag>> =
    &types::lifted_bidirectional_annotated_state_graph;
}
