#pragma once

#include "datasets/task_search_context.hpp"
#include "kr/dl/semantics/builder.hpp"
#include "kr/dl/semantics/denotation_repository.hpp"
#include "kr/domain_context.hpp"
#include "kr/ps/ext/execution/execution_builder.hpp"
#include "kr/ps/ext/execution/execution_repository.hpp"

#include <memory>

namespace talvo::kr
{

/// A domain context together with the search context of one task and the
/// working objects that evaluation and module-program execution use on it.
/// Its module-program search writes `dl_builder`, `dl_denotation_repository`
/// and `execution_builder` without the interpreter lock, and the entries from
/// Python that would write one refuse while it runs: the first two count such
/// searches (`search_writers`); the execution builder serves this task
/// context's execution repository alone, whose search context is marked busy. Members are destroyed in reverse order; never
/// copied or moved.
template<typename T>
class TaskContext
{
public:
    std::shared_ptr<DomainContext> domain_context;
    std::shared_ptr<datasets::TaskSearchContext<T>> search_context;
    dl::semantics::Builder dl_builder;
    std::shared_ptr<dl::semantics::DenotationRepository> dl_denotation_repository;
    ps::ext::ExecutionBuilder<T> execution_builder;
    std::shared_ptr<ps::ext::ExecutionRepository<T>> execution_repository;

    TaskContext(std::shared_ptr<DomainContext> domain_context,
                std::shared_ptr<datasets::TaskSearchContext<T>> search_context,
                std::shared_ptr<dl::semantics::DenotationRepository> dl_denotation_repository,
                std::shared_ptr<ps::ext::ExecutionRepository<T>> execution_repository) :
        domain_context(std::move(domain_context)),
        search_context(std::move(search_context)),
        dl_denotation_repository(std::move(dl_denotation_repository)),
        execution_builder(execution_repository.get()),
        execution_repository(std::move(execution_repository))
    {
    }
    TaskContext(const TaskContext&) = delete;
    TaskContext& operator=(const TaskContext&) = delete;

    /// Made by the kr library; refuses an incomplete search context.
    static std::shared_ptr<TaskContext> create(std::shared_ptr<DomainContext> domain_context, std::shared_ptr<datasets::TaskSearchContext<T>> search_context);
};

}
