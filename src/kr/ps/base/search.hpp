#pragma once

// The sketch proof search: its labels, proof graph, results and options, the
// step-by-step successor expander, and the search entry. The search and the
// expander's methods are made by the kr library.

#include "datasets/state_graph_labels.hpp"
#include "foundation/comparison.hpp"
#include "foundation/hash.hpp"
#include "graphs/static_graph.hpp"
#include "kr/ps/base/parse.hpp"
#include "kr/ps/search_options.hpp"
#include "kr/task_context.hpp"
#include "kr/uns/parse.hpp"
#include "qel/planning/node.hpp"
#include "qel/planning/state_view.hpp"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace talvo::kr::ps::base
{

using dl::PolicyRepository;
using dl::SketchView;
using RuleView = PolicyView<Rule<BaseFamilyTag>, PolicyRepository>;
using uns::dl::ClassifierView;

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

/// What a search spent; the results' hidden handle points to it.
struct SketchSearchStatistics
{
    std::uint64_t expanded = 0;    ///< states expanded by the breadth-first subgoal searches
    std::uint64_t registered = 0;  ///< distinct states the search met, the initial state included
    std::uint64_t roots = 0;       ///< roots whose subgoals were searched
    double seconds = 0.0;          ///< wall time of the search
};

/// The outcome of a search. The three lists hold proof-graph vertex indices.
/// The graph is never null once the search made the record.
template<typename T>
struct SketchProofResults
{
    SketchProofStatus status = SketchProofStatus::FAILURE;
    std::shared_ptr<const SketchSearchStatistics> statistics;
    std::shared_ptr<SketchProofGraph<T>> graph = std::make_shared<SketchProofGraph<T>>();
    std::vector<std::uint32_t> deadend_states;
    std::vector<std::uint32_t> open_states;
    std::vector<std::uint32_t> cycle;

    bool is_successful() const noexcept { return status == SketchProofStatus::SUCCESS; }
};

/// Names the sketch search's options.
struct SketchSearchTag;

template<typename T>
using SketchSearchOptions = SearchOptions<T, SketchSearchTag>;

template<typename T>
class EvaluationContext;

/// The context of the expander at one state. Not the transition context of
/// the rule tests (`ps::dl::EvaluationContext`) nor the planning library's
/// execution context. Identity: the state alone.
template<>
class EvaluationContext<qel::GroundTag> : public zub::comparison::Mixin<EvaluationContext<qel::GroundTag>>
{
public:
    EvaluationContext(StateView<qel::GroundTag> state, std::uint64_t first, std::uint64_t second) : m_state(std::move(state)), m_words { first, second } {}

    StateView<qel::GroundTag> get_state() const { return m_state; }
    const StateView<qel::GroundTag>& state() const noexcept { return m_state; }

    auto identifying_members() const { return std::make_tuple(datasets::state_identity(m_state)); }

private:
    StateView<qel::GroundTag> m_state;
    std::array<std::uint64_t, 2> m_words;
};

template<typename T>
class SuccessorExpander;

/// The successor relation of a task under a sketch, step by step. Holds a
/// reference to the task context, which must outlive it.
template<>
class SuccessorExpander<qel::GroundTag>
{
public:
    using Context = EvaluationContext<qel::GroundTag>;

    SuccessorExpander(TaskContext<qel::GroundTag>& task_context, SketchView sketch) : m_task_context(task_context), m_sketch(sketch) {}

    /// Made by the kr library.
    Context context_at(StateView<qel::GroundTag> state);
    /// Made by the kr library.
    std::vector<qel::planning::LabeledNode<qel::GroundTag>> labeled_successors(const Context& context);
    /// Made by the kr library.
    std::optional<RuleView> matching_rule(Context& context, const StateView<qel::GroundTag>& target);

private:
    TaskContext<qel::GroundTag>& m_task_context;
    SketchView m_sketch;
};

/// Made by the kr library. Runs without the interpreter lock: it reads the
/// task context, the sketch's repositories, the options and the classifier's
/// repositories, which nothing else may change meanwhile. Throws
/// `std::invalid_argument` "The sketch must be interned in the task
/// context's Base policy repository." for a sketch of another repository.
template<typename T>
SketchProofResults<T> find_solution(std::shared_ptr<TaskContext<T>> task_context, SketchView sketch, const SketchSearchOptions<T>& options);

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
