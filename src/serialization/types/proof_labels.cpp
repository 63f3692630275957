/*
 * Declares the table types of the proof graphs' vertex and edge labels, and the proof graphs
 * themselves as types without tables. Each label type joins its columns with a value key; where
 * the key refers into repositories, a small function takes the untyped label and returns them. The
 * two functions at the end gather these types with the plain state-graph ones into the label group
 * and the graph group.
 */
#include "serialization/types/proof_labels.hpp"

#include "serialization/types/execution.hpp"
#include "serialization/types/graphs.hpp"
#include "serialization/types/groups.hpp"
#include "serialization/types/planning.hpp"
#include "serialization/types/planning_states.hpp"
#include "serialization/types/policies.hpp"

namespace zub::serialization::types
{

namespace
{
using qel::GroundTag;
using qel::LiftedTag;

/// A vertex label's subject column (the state, or the execution state),
/// then its four flags.
template<typename L, auto Subject>
constexpr std::array<Column, 5> vertex_columns(std::string_view subject)
{
    // The subject's name is a parameter because sketch labels call it `state` and module-program
    // labels `execution_state`. The array size is part of the return type, so a further column
    // means raising it too.
    return { member_column<L, Subject>(subject),
             member_column<L, &L::is_initial>("is_initial"),
             member_column<L, &L::is_goal>("is_goal"),
             member_column<L, &L::is_alive>("is_alive"),
             member_column<L, &L::is_unsolvable>("is_unsolvable") };
}

// Sketch proofs. A vertex label's key shares its state's repository; an
// edge label refers into the formalism repository of its action and the
// policy repository of its rule.

template<typename T>
struct SketchVertexDeclaration
{
    using L = SketchProofVertexLabel<T>;
    // Static members, so the columns and the key have storage that lasts for the whole program and
    // can be used in the `constinit` definitions below.
    static constexpr auto columns = vertex_columns<L, &L::state>("state");
    static constexpr KeyType const& key = value_key<L>;
};

// An edge can refer into two repositories: its action's comes first, then its rule's.
Repositories sketch_edge_repositories(void const* value)
{
    const auto& label = *static_cast<SketchProofEdgeLabel const*>(value);
    // The rule is optional and is tested before it is dereferenced; a label without one returns
    // {action's repository, null}. The transition is a plain member, so it needs no such test.
    return { label.transition.action.repository, label.rule ? RepositoryReference(*label.rule) : nullptr };
}

using KE = SketchProofEdgeLabel;
// The transition is written through the state-graph edge label's writer:
// one row with equal edges of state graphs. The rule is null when the label
// has none.
constexpr Column sketch_edge_columns[] = { member_column<KE, &KE::transition>("transition"), member_column<KE, &KE::rule>("rule") };

// Module-program proofs. No key owns a repository: each refers into the
// execution repository of its state, the formalism repository of its action
// or the policy repository of its rule.

template<typename T>
Repositories execution_repository_of(void const* value)
{
    return { RepositoryReference(static_cast<ModuleProgramProofVertexLabel<T> const*>(value)->execution_state) };
}

// Unlike the sketch vertex, the key here is given a function that names the execution state's
// repository.
template<typename T>
struct ModuleProgramVertexDeclaration
{
    using L = ModuleProgramProofVertexLabel<T>;
    static constexpr auto columns = vertex_columns<L, &L::execution_state>("execution_state");
    static constexpr KeyType const& key = value_key<L, &execution_repository_of<T>>;
};

// Only the action refers into a repository; the cost adds none.
Repositories transition_repositories(void const* value) { return { static_cast<ModuleProgramProofStateTransition const*>(value)->action.repository }; }

Repositories module_program_edge_repositories(void const* value)
{
    const auto& label = *static_cast<ModuleProgramProofEdgeLabel const*>(value);
    // Both members are optional and tested separately, so the positions stay fixed: a label with
    // only a rule returns {null, rule's repository}, and one with neither returns {null, null}.
    return { label.state_transition ? label.state_transition->action.repository : nullptr, label.rule ? RepositoryReference(*label.rule) : nullptr };
}

using MT = ModuleProgramProofStateTransition;
constexpr Column transition_columns[] = { member_column<MT, &MT::action>("action"), member_column<MT, &MT::cost>("cost") };

// Each member null when the label has none.
using ME = ModuleProgramProofEdgeLabel;
constexpr Column module_program_edge_columns[] = { member_column<ME, &ME::state_transition>("state_transition"),
                                                   member_column<ME, &ME::rule>("rule") };
}

// The label type given to `table_type` must match the one its columns and key were built for,
// since the functions behind them cast from `void const*` without a check.
constinit NativeType const ground_sketch_proof_vertex_label =
    table_type<SketchProofVertexLabel<GroundTag>>(SketchVertexDeclaration<GroundTag>::columns, SketchVertexDeclaration<GroundTag>::key);
constinit NativeType const lifted_sketch_proof_vertex_label =
    table_type<SketchProofVertexLabel<LiftedTag>>(SketchVertexDeclaration<LiftedTag>::columns, SketchVertexDeclaration<LiftedTag>::key);
constinit NativeType const ground_module_program_proof_vertex_label = table_type<ModuleProgramProofVertexLabel<GroundTag>>(
    ModuleProgramVertexDeclaration<GroundTag>::columns, ModuleProgramVertexDeclaration<GroundTag>::key);
constinit NativeType const lifted_module_program_proof_vertex_label = table_type<ModuleProgramProofVertexLabel<LiftedTag>>(
    ModuleProgramVertexDeclaration<LiftedTag>::columns, ModuleProgramVertexDeclaration<LiftedTag>::key);
// Edge labels take no ground or lifted tag, so one declaration serves the proofs of both kinds.
constinit NativeType const sketch_proof_edge_label = table_type<KE>(sketch_edge_columns, value_key<KE, &sketch_edge_repositories>);
constinit NativeType const module_program_proof_state_transition = table_type<MT>(transition_columns, value_key<MT, &transition_repositories>);
constinit NativeType const module_program_proof_edge_label =
    table_type<ME>(module_program_edge_columns, value_key<ME, &module_program_edge_repositories>);

// The proof graphs share `graph_columns` and take no key, as they have no rows to identify.
constinit NativeType const ground_sketch_proof_graph = no_table_type<talvo::kr::ps::base::SketchProofGraph<GroundTag>>(graph_columns);
constinit NativeType const lifted_sketch_proof_graph = no_table_type<talvo::kr::ps::base::SketchProofGraph<LiftedTag>>(graph_columns);
constinit NativeType const ground_module_program_proof_graph = no_table_type<talvo::kr::ps::ext::ModuleProgramProofGraph<GroundTag>>(graph_columns);
constinit NativeType const lifted_module_program_proof_graph = no_table_type<talvo::kr::ps::ext::ModuleProgramProofGraph<LiftedTag>>(graph_columns);

// Four ground vertex labels come first, then the four lifted ones in the same order, then the
// untagged edge types. The ground sketch label is at position 2, for example, and its lifted
// counterpart at 6. The state transition stands before the edge label that holds it.
std::span<NativeType const* const> graph_label_types()
{
    static constexpr NativeType const* members[] = {
        &ground_vertex_label,
        &ground_annotated_vertex_label,
        &ground_sketch_proof_vertex_label,
        &ground_module_program_proof_vertex_label,
        &lifted_vertex_label,
        &lifted_annotated_vertex_label,
        &lifted_sketch_proof_vertex_label,
        &lifted_module_program_proof_vertex_label,
        &edge_label,
        &sketch_proof_edge_label,
        &module_program_proof_state_transition,
        &module_program_proof_edge_label,
    };
    // The span refers to a static array, so callers may keep it.
    return members;
}

// Six ground graphs are followed by their six lifted counterparts in the same order, so the sketch
// proof graphs are at positions 4 and 10. A new kind of graph goes into both halves to keep this
// pairing.
std::span<NativeType const* const> graph_types()
{
    static constexpr NativeType const* members[] = {
        &ground_state_graph,        &ground_bidirectional_state_graph,          &ground_annotated_state_graph,
        &ground_bidirectional_annotated_state_graph, &ground_sketch_proof_graph, &ground_module_program_proof_graph,
        &lifted_state_graph,        &lifted_bidirectional_state_graph,          &lifted_annotated_state_graph,
        &lifted_bidirectional_annotated_state_graph, &lifted_sketch_proof_graph, &lifted_module_program_proof_graph,
    };
    return members;
}

}
