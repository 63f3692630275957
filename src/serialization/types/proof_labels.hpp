/*
 * Ties each label and graph type of the sketch and module-program proofs to the NativeType object
 * that declares it. The aliases give the label types short names, the extern constants name their
 * declarations, and the specializations of declaration_of map a C++ type to the address of its
 * constant. Generic code can thus go from a type to its declaration at compile time.
 */
#pragma once

// The labels of the proof graphs of the sketch and module-program searches:
// table types whose values are the labels themselves, interned by the
// labels' own hash and equality; and the proof graphs, types without a
// table. The unit of these types also joins the groups of all graph labels
// and of all graphs in their native order.

#include "kr/ps/base/proof_graph.hpp"
#include "kr/ps/ext/execution/proof_graph.hpp"
#include "serialization/native_type.hpp"

namespace zub::serialization::types
{

// Still a template over the tag, because the ground and the lifted label are distinct types with a
// declaration each. The edge labels and the state transition take no tag and need one declaration
// apiece.
template<typename T>
using SketchProofVertexLabel = talvo::kr::ps::base::SketchProofVertexLabel<T>;
using SketchProofEdgeLabel = talvo::kr::ps::base::SketchProofEdgeLabel;
template<typename T>
using ModuleProgramProofVertexLabel = talvo::kr::ps::ext::ModuleProgramProofVertexLabel<T>;
using ModuleProgramProofStateTransition = talvo::kr::ps::ext::ModuleProgramProofStateTransition;
using ModuleProgramProofEdgeLabel = talvo::kr::ps::ext::ModuleProgramProofEdgeLabel;

// The constants have to be declared ahead of the specializations below, which take their
// addresses.
extern NativeType const ground_sketch_proof_vertex_label;
extern NativeType const lifted_sketch_proof_vertex_label;
extern NativeType const ground_module_program_proof_vertex_label;
extern NativeType const lifted_module_program_proof_vertex_label;
extern NativeType const sketch_proof_edge_label;
extern NativeType const module_program_proof_state_transition;
extern NativeType const module_program_proof_edge_label;

extern NativeType const ground_sketch_proof_graph;
extern NativeType const lifted_sketch_proof_graph;
extern NativeType const ground_module_program_proof_graph;
extern NativeType const lifted_module_program_proof_graph;

}

namespace zub::serialization
{
// Specializing through the alias specializes for the aliased talvo type, so a lookup by either
// name finds this entry. The address of a namespace-scope object is a constant expression even
// where its value is unknown, so the pointer can be constexpr. A specialization must be visible
// before the first use that would instantiate the primary template for the same type.
template<>
inline constexpr NativeType const* declaration_of<types::SketchProofVertexLabel<qel::GroundTag>> = &types::ground_sketch_proof_vertex_label;
template<>
inline constexpr NativeType const* declaration_of<types::SketchProofVertexLabel<qel::LiftedTag>> = &types::lifted_sketch_proof_vertex_label;
template<>
inline constexpr NativeType const* declaration_of<types::ModuleProgramProofVertexLabel<qel::GroundTag>> =
    &types::ground_module_program_proof_vertex_label;
template<>
inline constexpr NativeType const* declaration_of<types::ModuleProgramProofVertexLabel<qel::LiftedTag>> =
    &types::lifted_module_program_proof_vertex_label;
template<>
inline constexpr NativeType const* declaration_of<types::SketchProofEdgeLabel> = &types::sketch_proof_edge_label;
template<>
inline constexpr NativeType const* declaration_of<types::ModuleProgramProofStateTransition> = &types::module_program_proof_state_transition;
template<>
inline constexpr NativeType const* declaration_of<types::ModuleProgramProofEdgeLabel> = &types::module_program_proof_edge_label;

// The graphs have no alias in types, so they are named in full here.
template<>
inline constexpr NativeType const* declaration_of<talvo::kr::ps::base::SketchProofGraph<qel::GroundTag>> = &types::ground_sketch_proof_graph;
template<>
inline constexpr NativeType const* declaration_of<talvo::kr::ps::base::SketchProofGraph<qel::LiftedTag>> = &types::lifted_sketch_proof_graph;
template<>
inline constexpr NativeType const* declaration_of<talvo::kr::ps::ext::ModuleProgramProofGraph<qel::GroundTag>> =
    &types::ground_module_program_proof_graph;
template<>
inline constexpr NativeType const* declaration_of<talvo::kr::ps::ext::ModuleProgramProofGraph<qel::LiftedTag>> =
    &types::lifted_module_program_proof_graph;
}
