/*
 * Finds the applicable actions of a state and turns them into successor nodes, and completes
 * states by evaluating axioms, with the core functions doing the matching. An expansion first
 * collects action numbers from the state's contents, then has the state's own repository register
 * one successor per number, and last pairs each transition with a view of its action.
 */
#include "qel/planning/search_components.hpp"

#include "core/formalism_export.hpp"
#include "core/search_core.hpp"
#include "core/task_layer.hpp"
#include "qel/planning/state_repository.hpp"
#include "qel/planning/task.hpp"

#include <stdexcept>

namespace qel::planning
{
namespace
{
// Called from the member initializers, so a null task throws before a component exists and the
// methods can use m_task unchecked.
template<typename T>
std::shared_ptr<Task<T>> require(std::shared_ptr<Task<T>> task)
{
    if (!task)
        throw std::invalid_argument("a search component needs a task");
    return task;
}
}

template<typename T>
AxiomEvaluator<T>::AxiomEvaluator(unsigned, std::shared_ptr<Task<T>> task, std::shared_ptr<zub::ExecutionContext> execution_context, std::shared_ptr<std::atomic<unsigned>>) :
    m_task(require(std::move(task))), m_execution_context(std::move(execution_context))
{
}

template<typename T>
void AxiomEvaluator<T>::evaluate(UnpackedState<T>& state) const
{
    core::evaluate_axioms<T>(*m_task->get_layer(), state);
}

template<typename T>
SuccessorGenerator<T>::SuccessorGenerator(unsigned, std::shared_ptr<Task<T>> task, std::shared_ptr<zub::ExecutionContext> execution_context, std::shared_ptr<std::atomic<unsigned>>) :
    m_task(require(std::move(task))), m_execution_context(std::move(execution_context))
{
}

template<typename T>
std::vector<std::uint32_t> SuccessorGenerator<T>::applicable_action_numbers(const StateView<T>& state) const
{
    auto& layer = *m_task->get_layer();
    // Layers are compared by address: a state whose task has a layer of its own is refused,
    // however alike the tasks are, because action numbers are looked up within one layer.
    if (state.get_state_repository()->get_task()->get_layer().get() != &layer)
        throw std::invalid_argument("the state belongs to another task");
    return core::applicable_actions<T>(layer, state.get_state_repository()->get_state_data(state.get_index()));
}

template<typename T>
std::vector<ActionView> SuccessorGenerator<T>::get_applicable_actions(const StateView<T>& state) const
{
    const auto actions = applicable_action_numbers(state);
    std::vector<ActionView> result;
    result.reserve(actions.size());
    for (const auto action : actions)
        result.push_back(get_action(action));
    return result;
}

template<typename T>
ActionView SuccessorGenerator<T>::get_action(std::uint32_t action) const
{
    const auto& records = m_task->get_layer()->records();
    return ActionView(*records.repository(), records.binding_of_action(action));
}

template<typename T>
std::vector<LabeledNode<T>> SuccessorGenerator<T>::get_labeled_successor_nodes(const Node<T>& node) const
{
    const auto& repository = node.state.get_state_repository();
    std::vector<Transition> transitions;
    // The action numbers are complete before this call locks the repository's mutex, which a first
    // read of the state's contents locks too.
    repository->get_or_create_successors(node.state.get_index(), applicable_action_numbers(node.state), transitions);
    std::vector<LabeledNode<T>> result;
    result.reserve(transitions.size());
    // Transitions keep the order of the action numbers and are not merged: two actions reaching
    // the same state give two nodes with one index. Metric 3 and cost 2 give metric 5.
    for (const auto& transition : transitions)
        result.push_back(LabeledNode<T> { get_action(transition.action),
                                          Node<T>(StateView<T>(zub::Index<State<T>>(transition.successor), repository), node.metric + transition.cost) });
    return result;
}

template class AxiomEvaluator<GroundTag>;
template class AxiomEvaluator<LiftedTag>;
template class SuccessorGenerator<GroundTag>;
template class SuccessorGenerator<LiftedTag>;
}
