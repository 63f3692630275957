#pragma once

// The sketch proof search's proof graph: its edge and vertex labels, the
// search's status, and the labels' texts.

#include "datasets/state_graph_labels.hpp"
#include "foundation/comparison.hpp"
#include "foundation/hash.hpp"
#include "graphs/static_graph.hpp"
#include "kr/ps/base/parse.hpp"
#include "qel/planning/state_view.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace talvo::kr::ps::base
{

using dl::PolicyRepository;
using dl::SketchView;
using RuleView = PolicyView<Rule<BaseFamilyTag>, PolicyRepository>;

template<typename T>
using StateView = qel::planning::StateView<T>;

/// A transition of the proof graph: the action taken with its cost, and the
/// sketch rule that the transition satisfies; no rule on the way to a goal
/// state where no rule holds. A plain value; a label without a rule orders
/// before every label of the same transition with one.
struct SketchProofEdgeLabel : zub::comparison::Mixin<SketchProofEdgeLabel>
{
    datasets::StateGraphEdgeLabel transition;
    std::optional<RuleView> rule;

    auto identifying_members() const { return std::make_tuple(transition, rule); }
};

/// A vertex of the proof graph: a state with what the search found out
/// about it.
template<typename T>
struct SketchProofVertexLabel : zub::comparison::Mixin<SketchProofVertexLabel<T>>
{
    StateView<T> state;
    bool is_initial = false;
    bool is_goal = false;
    bool is_alive = false;
    bool is_unsolvable = false;

    auto identifying_members() const { return std::make_tuple(datasets::state_identity(state), is_initial, is_goal, is_alive, is_unsolvable); }
};

enum class SketchProofStatus : std::uint32_t
{
    SUCCESS = 0,
    FAILURE = 1,
    OUT_OF_TIME = 2,
    OUT_OF_STATES = 3,
};

template<typename T>
using SketchProofGraph = graphs::StaticGraph<SketchProofVertexLabel<T>, SketchProofEdgeLabel>;

/// "rule=<symbol> transition=<action text>\ncost=<cost>", "rule=<none>" without a rule.
inline std::string label_text(const SketchProofEdgeLabel& label)
{
    return fmt::format("rule={} transition={}", label.rule ? label.rule->get_data().symbol.view() : std::string_view("<none>"), datasets::label_text(label.transition));
}

template<typename T>
std::string label_text(const SketchProofVertexLabel<T>& label)
{
    return fmt::format("state={} initial={} goal={} alive={} unsolvable={}", label.state.get_index(), label.is_initial, label.is_goal, label.is_alive, label.is_unsolvable);
}

}

/// The record hash of (transition, rule) with a missing rule contributing 0.
template<>
struct zub::Hash<talvo::kr::ps::base::SketchProofEdgeLabel>
{
    std::uint64_t operator()(const talvo::kr::ps::base::SketchProofEdgeLabel& label) const noexcept
    {
        std::uint64_t members = 2;
        hash_combine(members, Hash<talvo::datasets::StateGraphEdgeLabel> {}(label.transition));
        hash_combine(members, label.rule ? Hash<talvo::kr::ps::base::RuleView> {}(*label.rule) : 0);
        std::uint64_t seed = 0;
        hash_combine(seed, members);
        return seed;
    }
};

template<>
struct fmt::formatter<talvo::kr::ps::base::SketchProofEdgeLabel> : talvo::datasets::LabelFormatter<talvo::kr::ps::base::SketchProofEdgeLabel>
{
};

template<typename T>
struct fmt::formatter<talvo::kr::ps::base::SketchProofVertexLabel<T>> : talvo::datasets::LabelFormatter<talvo::kr::ps::base::SketchProofVertexLabel<T>>
{
};
