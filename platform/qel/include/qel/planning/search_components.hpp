#pragma once

#include "qel/execution_context.hpp"
#include "qel/export.hpp"
#include "qel/planning/action_view.hpp"
#include "qel/planning/node.hpp"
#include "qel/planning/state_data.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace qel::planning
{
// Concurrency. The ground and the lifted task of one problem share the
// problem's tables of ground atoms, function terms, actions and axioms. The
// lifted components match schemas against each state and instantiate what
// matches into those tables on first sight; each match has buffers of its
// own, and the tables grow one thread at a time while every thread reads
// them. So calls of the components of one problem, ground or lifted, in any
// number of task objects, may overlap with each other, and give what they
// give alone; a state repository takes its own lock (see `StateRepository`).
//
// Construction. `index` and `counter` are the component's number and the
// counter that its caller's component set made for it. The planning library
// runs every component on the calling thread and numbers nothing per
// component, so it takes both for the callers' signature and uses neither.

/// Completes the derived atoms of a state from the task's axioms.
template<typename T>
class QEL_API AxiomEvaluator
{
public:
    AxiomEvaluator(unsigned index, std::shared_ptr<Task<T>> task, std::shared_ptr<zub::ExecutionContext> execution_context, std::shared_ptr<std::atomic<unsigned>> counter);

    /// Replaces `state.derived_atoms` by the atoms the axioms derive from its fluent part.
    void evaluate(UnpackedState<T>& state) const;
    const std::shared_ptr<Task<T>>& get_task() const { return m_task; }

private:
    std::shared_ptr<Task<T>> m_task;
    std::shared_ptr<zub::ExecutionContext> m_execution_context;
};

/// The actions applicable in a state and the resulting nodes: ground tasks
/// filter their ground actions, lifted tasks match action schemas.
template<typename T>
class QEL_API SuccessorGenerator
{
public:
    SuccessorGenerator(unsigned index, std::shared_ptr<Task<T>> task, std::shared_ptr<zub::ExecutionContext> execution_context, std::shared_ptr<std::atomic<unsigned>> counter);

    std::vector<ActionView> get_applicable_actions(const StateView<T>& state) const;
    /// One node per applicable action, in the state's repository; the metric
    /// adds the action's cost to the node's.
    std::vector<LabeledNode<T>> get_labeled_successor_nodes(const Node<T>& node) const;
    /// The view of ground action number `action` of the task.
    ActionView get_action(std::uint32_t action) const;
    const std::shared_ptr<Task<T>>& get_task() const { return m_task; }

private:
    /// The ground action numbers of `get_applicable_actions`.
    std::vector<std::uint32_t> applicable_action_numbers(const StateView<T>& state) const;

    std::shared_ptr<Task<T>> m_task;
    std::shared_ptr<zub::ExecutionContext> m_execution_context;
};

extern template class AxiomEvaluator<GroundTag>;
extern template class AxiomEvaluator<LiftedTag>;
extern template class SuccessorGenerator<GroundTag>;
extern template class SuccessorGenerator<LiftedTag>;
}
