#pragma once

// The successor relation of a task under a sketch, step by step: the
// expander and its context at a state. The expander's methods are made by the
// kr library.

#include "kr/ps/base/proof_graph.hpp"
#include "kr/task_context.hpp"
#include "qel/planning/node.hpp"

#include <array>
#include <memory>
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace talvo::kr::ps::base
{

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

    /// Made by the kr library. A state of another task than the task
    /// context's: `std::invalid_argument` "The state belongs to another task:
    /// call context_at on a SuccessorExpander made from that state's task
    /// context.".
    Context context_at(StateView<qel::GroundTag> state);
    /// Made by the kr library.
    std::vector<qel::planning::LabeledNode<qel::GroundTag>> labeled_successors(const Context& context);
    /// Made by the kr library. A context at a state of another task than the
    /// task context's: `std::invalid_argument` "The context's state belongs to
    /// another task: call matching_rule on a SuccessorExpander made from that
    /// state's task context."; a target of another task: "The target state
    /// belongs to another task: give a state of the context's task, such as a
    /// successor that labeled_successors(context) lists.".
    std::optional<RuleView> matching_rule(Context& context, const StateView<qel::GroundTag>& target);

    const SketchView& get_sketch() const noexcept { return m_sketch; }
    TaskContext<qel::GroundTag>& get_task_context() const noexcept { return m_task_context; }

private:
    TaskContext<qel::GroundTag>& m_task_context;
    SketchView m_sketch;
};

}
