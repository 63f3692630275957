#include "qel/planning/task.hpp"

#include "core/evaluate.hpp"
#include "core/task_layer.hpp"
#include "qel/planning/goal_strategy.hpp"
#include "qel/planning/state_repository.hpp"

#include <stdexcept>

namespace qel::planning
{
template<typename T>
Task<T>::Task(formalism::planning::PlanningTask<T> planning_task) : m_planning_task(std::move(planning_task))
{
    if constexpr (std::is_same_v<T, GroundTag>)
        if (!get_layer()->grounding())
            throw std::logic_error("a ground search task needs a grounded planning task");
}

template<typename T>
const Bitset& Task<T>::get_static_atoms() const
{
    return get_layer()->static_atoms();
}

template<typename T>
bool Task<T>::is_goal(const StateView<T>& state) const
{
    const auto& data = state.get_state_repository()->get_state_data(state.get_index());
    return core::condition_holds(*get_layer(), get_layer()->goal(), data, true);
}

template<typename T>
bool is_goal_dynamically_satisfied(const StateContext<T>& context)
{
    const auto& layer = *context.task.get_layer();
    return core::condition_holds(layer, layer.goal(), context.state, false);
}

template class Task<GroundTag>;
template class Task<LiftedTag>;
template bool is_goal_dynamically_satisfied(const StateContext<GroundTag>&);
template bool is_goal_dynamically_satisfied(const StateContext<LiftedTag>&);
}
