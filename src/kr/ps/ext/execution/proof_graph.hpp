#pragma once

// The proof graph of a module-program search and its labels: the state
// transition (a planning action with its cost), the edge label (the
// transition and the program rule behind an edge, each optional) and the
// vertex label (an execution state with four flags). Labels are plain values,
// copied into the graph's label stores and out of them.
//
// Equality, order and hash of each label are its identifying members: views
// count by their index (an action by the low, then the high half of its
// binding handle) and their repository's identity; costs are equal when both
// are NaN or both zero, and a NaN cost orders after every number; an empty
// optional orders first. `zub::Hash` of a label is the record hash of its
// members (the member fold plus 0x9e3779b9), which is also its Python hash;
// an optional member contributes 0 when empty and the fold of its value's
// hash into 1 when present.

#include "datasets/label_members.hpp"
#include "datasets/state_graph_labels.hpp"
#include "foundation/comparison.hpp"
#include "foundation/hash.hpp"
#include "graphs/static_graph.hpp"
#include "kr/ps/ext/execution/views.hpp"
#include "qel/planning/action_view.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace talvo::kr::ps::ext
{

/// How a module-program search ended; it succeeded exactly on SUCCESS.
enum class ModuleProgramProofStatus : std::int32_t
{
    SUCCESS = 0,
    FAILURE = 1,
    OUT_OF_TIME = 2,
    OUT_OF_STATES = 3,
};

using RuleVariantView = ExtPolicyView<ps::Rule<ExtFamilyTag>>;
using ActionView = qel::planning::ActionView;

/// An action binding as a label member: its relation and row, then the
/// identity of the repository that holds it.
struct BoundActionIdentity : zub::comparison::Mixin<BoundActionIdentity>
{
    datasets::ActionIdentity binding;
    std::uint64_t repository;

    auto identifying_members() const { return std::tie(binding, repository); }
};

inline BoundActionIdentity bound_action_identity(const ActionView& action)
{
    return BoundActionIdentity { .binding = datasets::action_identity(action), .repository = zub::repository_identity(action.get_repository()) };
}

/// A planning action applied along a proof-graph edge, with its cost.
struct ModuleProgramProofStateTransition : zub::comparison::Mixin<ModuleProgramProofStateTransition>
{
    ActionView action;
    double cost = 0.0;

    auto identifying_members() const { return std::make_tuple(bound_action_identity(action), datasets::LabelDouble { cost }); }
};

/// What a proof-graph edge did: the planning transition taken, the program
/// rule applied, each if any.
struct ModuleProgramProofEdgeLabel : zub::comparison::Mixin<ModuleProgramProofEdgeLabel>
{
    std::optional<ModuleProgramProofStateTransition> state_transition;
    std::optional<RuleVariantView> rule;

    auto identifying_members() const { return std::tie(state_transition, rule); }
};

/// A proof-graph vertex: an execution state with what the search found out
/// about it. Its planning state is derived from the execution state.
template<typename T>
struct ModuleProgramProofVertexLabel : zub::comparison::Mixin<ModuleProgramProofVertexLabel<T>>
{
    ExecutionStateView<T> execution_state;
    bool is_initial = false;
    bool is_goal = false;
    bool is_alive = false;
    bool is_unsolvable = false;

    auto identifying_members() const { return std::make_tuple(execution_state, is_initial, is_goal, is_alive, is_unsolvable); }
};

template<typename T>
using ModuleProgramProofGraph = graphs::StaticGraph<ModuleProgramProofVertexLabel<T>, ModuleProgramProofEdgeLabel>;

/// The contribution of an optional member to a fold.
template<typename V>
std::uint64_t optional_member_hash(const std::optional<V>& value) noexcept
{
    if (!value.has_value())
    {
        return 0;
    }
    std::uint64_t seed = 1;
    zub::hash_combine(seed, zub::Hash<V> {}(*value));
    return seed;
}

/// The registered planning state of the vertex's execution state; errors of
/// the look-ups propagate.
template<typename T>
qel::planning::StateView<T> get_state(const ModuleProgramProofVertexLabel<T>& label)
{
    return get_state(label.execution_state);
}

/// "action=<action text> cost=<cost>".
std::string label_text(const ModuleProgramProofStateTransition& transition);

/// "rule=<symbol name>", or "rule=<none>" without a rule; the transition is
/// not printed.
std::string label_text(const ModuleProgramProofEdgeLabel& label);

/// "state=<planning state index> module=<current frame's module name>
/// initial=<flag> goal=<flag> alive=<flag> unsolvable=<flag>", each flag
/// "true" or "false".
template<typename T>
std::string label_text(const ModuleProgramProofVertexLabel<T>& label);

extern template std::string label_text(const ModuleProgramProofVertexLabel<qel::GroundTag>&);
extern template std::string label_text(const ModuleProgramProofVertexLabel<qel::LiftedTag>&);

}

/// Compiled once (proof_graph.cpp): the rule's repository is complete there.
template<>
struct zub::Hash<talvo::kr::ps::ext::ModuleProgramProofEdgeLabel>
{
    std::uint64_t operator()(const talvo::kr::ps::ext::ModuleProgramProofEdgeLabel& label) const noexcept;
};

template<>
struct fmt::formatter<talvo::kr::ps::ext::ModuleProgramProofStateTransition> : talvo::datasets::LabelFormatter<talvo::kr::ps::ext::ModuleProgramProofStateTransition>
{
};

template<>
struct fmt::formatter<talvo::kr::ps::ext::ModuleProgramProofEdgeLabel> : talvo::datasets::LabelFormatter<talvo::kr::ps::ext::ModuleProgramProofEdgeLabel>
{
};

template<typename T>
struct fmt::formatter<talvo::kr::ps::ext::ModuleProgramProofVertexLabel<T>> : talvo::datasets::LabelFormatter<talvo::kr::ps::ext::ModuleProgramProofVertexLabel<T>>
{
};
