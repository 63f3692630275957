#include "datasets/task_search_context.hpp"

#include "datasets/errors.hpp"

namespace talvo::datasets
{

namespace
{
/// The value a fresh component takes as its number: the counter before the increment.
unsigned next_number(std::atomic<unsigned>& counter) { return counter.fetch_add(1, std::memory_order_relaxed); }
}

template<typename T>
TaskSearchContext<T>::TaskSearchContext(std::shared_ptr<qel::planning::Task<T>> task_, std::shared_ptr<zub::ExecutionContext> execution_context_) :
    task(std::move(task_)),
    execution_context(std::move(execution_context_))
{
    axiom_evaluator = std::make_shared<qel::planning::AxiomEvaluator<T>>(next_number(*axiom_evaluator_counter), task, execution_context, axiom_evaluator_counter);
    // Held by a shared handle from the start, so the repository can hand out
    // handles to itself.
    state_repository = std::make_shared<qel::planning::StateRepository<T>>(next_number(*state_repository_counter), task, false, state_repository_counter);
    successor_generator =
        std::make_shared<qel::planning::SuccessorGenerator<T>>(next_number(*successor_generator_counter), task, execution_context, successor_generator_counter);
}

template<typename T>
void require_complete(const TaskSearchContext<T>& context)
{
    if (!context.is_complete())
    {
        throw_task_search_context_incomplete();
    }
}

template struct TaskSearchContext<qel::GroundTag>;
template struct TaskSearchContext<qel::LiftedTag>;
template void require_complete(const TaskSearchContext<qel::GroundTag>&);
template void require_complete(const TaskSearchContext<qel::LiftedTag>&);

}
