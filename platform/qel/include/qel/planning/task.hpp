#pragma once

#include "qel/export.hpp"
#include "qel/planning/action_view.hpp"
#include "qel/planning/bitset.hpp"
#include "qel/planning/declarations.hpp"
#include "qel/formalism/planning/planning_task.hpp"

#include <memory>
#include <string>

namespace qel::planning
{
/// What a search needs of a planning task: its goal, static atoms, actions or
/// action schemas, axioms and cost rule. Held by shared pointer and compared
/// by address.
template<typename T>
class QEL_API Task
{
public:
    explicit Task(formalism::planning::PlanningTask<T> planning_task);

    const formalism::planning::PlanningTask<T>& get_planning_task() const { return m_planning_task; }
    const formalism::planning::PlanningDomain& get_planning_domain() const { return m_planning_task.get_domain(); }
    const std::shared_ptr<core::TaskLayer>& get_layer() const { return m_planning_task.get_layer(); }
    zub::View<zub::Index<formalism::planning::Task<T>>, formalism::Repository> get_formalism_task() const { return m_planning_task.get_task(); }
    /// The task's layer of the formalism repository.
    const std::shared_ptr<formalism::Repository>& get_repository() const { return m_planning_task.get_repository(); }

    /// Static ground atoms, by atom number.
    const Bitset& get_static_atoms() const;
    bool is_goal(const StateView<T>& state) const;
    /// With a metric over the cost function, what the action adds to it in the
    /// state; otherwise 1. Throws std::invalid_argument for an inapplicable action.
    double get_action_cost(const StateView<T>& state, const ActionView& action) const;

private:
    formalism::planning::PlanningTask<T> m_planning_task;
};

extern template class Task<GroundTag>;
extern template class Task<LiftedTag>;
}
