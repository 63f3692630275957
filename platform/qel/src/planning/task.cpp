#include "qel/planning/task.hpp"

#include "core/evaluate.hpp"
#include "core/formalism_export.hpp"
#include "core/task_layer.hpp"
#include "planning/errors.hpp"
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
double Task<T>::get_action_cost(const StateView<T>& state, const ActionView& action) const
{
    const auto& layer = *get_layer();
    const auto index = layer.records().action_of_binding(action.get_index());
    if (&action.get_repository() != layer.records().repository().get() || !index)
        throw_action_of_another_task();
    const auto successor = core::apply(layer, layer.action(*index), state.get_state_repository()->get_state_data(state.get_index()));
    if (!successor)
        throw std::invalid_argument("the action is not applicable in the state");
    return successor->cost;
}

template class Task<GroundTag>;
template class Task<LiftedTag>;
}
