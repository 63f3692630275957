/*
 * Steps a sketch through the ground states of one task. A state becomes a context, the task's
 * generator lists its labeled successors, and each target can then be tested against the sketch's
 * rules. States and sketch are checked against the task before a rule is evaluated.
 */
#include "kr/ps/base/successor_expander.hpp"
#include "kr/ps/transitions.hpp"
#include "ps/base/first_rule.hpp"
#include "ps/base/task_checks.hpp"

namespace talvo::kr::ps::base
{

namespace
{
void require_sketch_of_task(const SketchView& sketch, const datasets::TaskSearchContext<qel::GroundTag>& context)
{
    // The layer compared is the one beneath the sketch's own dl repository, so a sketch built on a
    // parent layer passes for the tasks above it.
    require_task_layer(*sketch.get_repository().get_dl_repository()->get_formalism_repository(), *context.task->get_repository(), "sketch");
}
}

EvaluationContext<qel::GroundTag> SuccessorExpander<qel::GroundTag>::context_at(StateView<qel::GroundTag> state)
{
    const auto& search_context = *m_task_context.search_context;
    if (!is_state_of_task(state, search_context))
    {
        throw_expanded_state_of_another_task("state", "context_at");
    }
    require_sketch_of_task(m_sketch, search_context);
    return Context(std::move(state), 0, 0);
}

std::vector<qel::planning::LabeledNode<qel::GroundTag>> SuccessorExpander<qel::GroundTag>::labeled_successors(const Context& context)
{
    // The context carries no path cost, so the node starts at 0.0; the context's state is not
    // checked again here.
    return m_task_context.search_context->successor_generator->get_labeled_successor_nodes(qel::planning::Node<qel::GroundTag>(context.get_state(), 0.0));
}

std::optional<RuleView> SuccessorExpander<qel::GroundTag>::matching_rule(Context& context, const StateView<qel::GroundTag>& target)
{
    const auto& search_context = *m_task_context.search_context;
    if (!is_state_of_task(context.state(), search_context))
    {
        throw_expanded_state_of_another_task("context's state", "matching_rule");
    }
    if (!is_state_of_task(target, search_context))
    {
        throw_target_state_of_another_task();
    }
    require_sketch_of_task(m_sketch, search_context);
    // Built only after both states and the sketch have passed, because it pairs them with the
    // task's shared denotation repository.
    const TransitionContext<qel::GroundTag> transition(context.get_state(), target, m_task_context.dl_builder, *m_task_context.dl_denotation_repository);
    if (const auto rule = first_rule_that_holds(m_sketch, transition))
    {
        return RuleView(m_sketch.get_repository(), *rule);
    }
    // No rule holding is an ordinary result, not an error.
    return std::nullopt;
}

}
