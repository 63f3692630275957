#pragma once

#include "datasets/task_search_context.hpp"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace talvo::datasets
{

/// A list of tasks, compared by the identity of the tasks it holds.
template<typename T>
struct TaskClass
{
    std::vector<std::shared_ptr<qel::planning::Task<T>>> tasks;

    friend bool operator==(const TaskClass& lhs, const TaskClass& rhs) { return lhs.tasks == rhs.tasks; }

    /// Lexicographic over the tasks' addresses; a proper prefix is smaller.
    friend bool operator<(const TaskClass& lhs, const TaskClass& rhs)
    {
        return std::lexicographical_compare(lhs.tasks.begin(),
                                            lhs.tasks.end(),
                                            rhs.tasks.begin(),
                                            rhs.tasks.end(),
                                            [](const auto& a, const auto& b) { return std::less<const void*> {}(a.get(), b.get()); });
    }

    /// -1, 0 or 1 from the less-than.
    friend int three_way(const TaskClass& lhs, const TaskClass& rhs)
    {
        if (lhs < rhs)
        {
            return -1;
        }
        return rhs < lhs ? 1 : 0;
    }
};

/// One search context per task of a task class.
template<typename T>
struct TaskClassSearchContexts
{
    std::vector<std::shared_ptr<TaskSearchContext<T>>> contexts;

    TaskClassSearchContexts() = default;

    /// A full context for each task, in order, all sharing `execution_context`.
    TaskClassSearchContexts(const TaskClass<T>& task_class, const std::shared_ptr<zub::ExecutionContext>& execution_context)
    {
        contexts.reserve(task_class.tasks.size());
        for (const auto& task : task_class.tasks)
        {
            contexts.push_back(std::make_shared<TaskSearchContext<T>>(task, execution_context));
        }
    }
};

}
