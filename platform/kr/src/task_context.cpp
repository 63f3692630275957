#include "kr/task_context.hpp"

#include "identities.hpp"
#include "kr/errors.hpp"

namespace talvo::kr
{

template<typename T>
std::shared_ptr<TaskContext<T>> TaskContext<T>::create(std::shared_ptr<DomainContext> domain_context, std::shared_ptr<datasets::TaskSearchContext<T>> search_context)
{
    if (!domain_context)
    {
        throw_domain_context_missing();
    }
    if (!search_context)
    {
        throw_task_search_context_missing();
    }
    datasets::require_complete(*search_context);

    // The task's layer resolves the task's objects as well as the domain's constants.
    auto denotations = std::make_shared<dl::semantics::DenotationRepository>(search_context->task->get_repository(), identities::next_library_repository());
    // The execution repository comes with its four tables empty, numbered
    // from 0, each with the scratch buffer and arena it writes records into;
    // the task context's execution builder starts with four empty pools.
    auto executions = std::make_shared<ps::ext::ExecutionRepository<T>>(identities::next_execution_repository(),
                                                                          search_context->state_repository,
                                                                          denotations,
                                                                          domain_context->ext_repository);
    return std::make_shared<TaskContext<T>>(std::move(domain_context), std::move(search_context), std::move(denotations), std::move(executions));
}

template class TaskContext<qel::GroundTag>;
template class TaskContext<qel::LiftedTag>;

}
