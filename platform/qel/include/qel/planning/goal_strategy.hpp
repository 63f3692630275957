#pragma once

#include "qel/export.hpp"
#include "qel/planning/declarations.hpp"
#include "qel/planning/state_data.hpp"

#include <memory>

namespace qel::planning
{
/// A state and the task it belongs to, for condition tests.
template<typename T>
struct StateContext
{
    const Task<T>& task;
    const UnpackedState<T>& state;
    double auxiliary_value = 0.0;
};

/// Decides goal states; the static part is tested once per task.
template<typename T>
class GoalStrategy
{
public:
    virtual ~GoalStrategy() = default;
    virtual std::shared_ptr<GoalStrategy<T>> clone() const = 0;
    virtual bool is_static_goal_satisfied(const Task<T>& task) const = 0;
    virtual bool is_dynamic_goal_satisfied(const StateView<T>& state, const UnpackedState<T>& data) const = 0;
};

/// Whether the task's goal holds in the state: derived literals, fluent facts
/// and numeric constraints (static literals are the goal strategy's test).
template<typename T>
QEL_API bool is_goal_dynamically_satisfied(const StateContext<T>& context);
}
