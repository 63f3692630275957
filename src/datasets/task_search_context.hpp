#pragma once

#include "qel/execution_context.hpp"
#include "qel/planning/search_components.hpp"
#include "qel/planning/state_repository.hpp"
#include "qel/planning/task.hpp"

#include <atomic>
#include <memory>

namespace talvo::datasets
{

/// A planning task with the three search components built for it. Each
/// component gets a counter of its own, so the numbers they hand out never
/// interleave. Lives behind shared handles only.
template<typename T>
struct TaskSearchContext
{
    using Counter = std::atomic<unsigned>;

    std::shared_ptr<qel::planning::Task<T>> task;
    std::shared_ptr<zub::ExecutionContext> execution_context;
    std::shared_ptr<Counter> axiom_evaluator_counter = std::make_shared<Counter>(0);
    std::shared_ptr<Counter> state_repository_counter = std::make_shared<Counter>(0);
    std::shared_ptr<Counter> successor_generator_counter = std::make_shared<Counter>(0);
    std::shared_ptr<qel::planning::AxiomEvaluator<T>> axiom_evaluator;
    std::shared_ptr<qel::planning::StateRepository<T>> state_repository;
    std::shared_ptr<qel::planning::SuccessorGenerator<T>> successor_generator;

    /// Every member empty but the counters, which hold 0.
    TaskSearchContext() = default;
    /// Builds the three components for `task`, each with the first number of its own counter.
    TaskSearchContext(std::shared_ptr<qel::planning::Task<T>> task, std::shared_ptr<zub::ExecutionContext> execution_context);

    TaskSearchContext(const TaskSearchContext&) = delete;
    TaskSearchContext& operator=(const TaskSearchContext&) = delete;

    /// Whether the task and every component are present. Python can make a
    /// context without them or set them to None, and nothing that searches may
    /// run on such a context.
    bool is_complete() const noexcept { return task && execution_context && axiom_evaluator && state_repository && successor_generator; }
};

/// Throws `std::invalid_argument` for a context that is not complete.
template<typename T>
void require_complete(const TaskSearchContext<T>& context);

extern template struct TaskSearchContext<qel::GroundTag>;
extern template struct TaskSearchContext<qel::LiftedTag>;

}
