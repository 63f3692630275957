#pragma once

// The goal strategy of a goal given as a ground conjunctive condition,
// defined by the module-program execution of talvo beside the planning
// library's base class: its static literals are tested once per task against
// the task's static atoms, the rest of the condition on each state.

#include "qel/formalism/records.hpp"
#include "qel/formalism/repository.hpp"
#include "qel/planning/goal_strategy.hpp"
#include "qel/planning/state_repository.hpp"
#include "qel/planning/task.hpp"

#include <memory>

namespace qel::planning
{

/// Holds the goal condition's view and owns nothing: the formalism
/// repository must outlive the strategy and its clones. Immutable.
template<typename T>
class ConjunctiveGoalStrategy final : public GoalStrategy<T>
{
public:
    using ConditionView = zub::View<zub::Index<formalism::planning::ConjunctiveCondition<GroundTag>>, formalism::Repository>;

    explicit ConjunctiveGoalStrategy(ConditionView goal) noexcept : m_goal(goal) {}

    const ConditionView& get_goal() const noexcept { return m_goal; }

    /// A new strategy over the same goal, made in one allocation with its
    /// shared block.
    std::shared_ptr<GoalStrategy<T>> clone() const override { return std::make_shared<ConjunctiveGoalStrategy>(m_goal); }

    /// Whether every static literal of the goal holds in the task's static
    /// atoms, in stored order, stopping at the first that does not; an atom
    /// at or past the bit count is absent. Look-ups of the condition and of
    /// the literals up to the first failing one raise `std::out_of_range`
    /// "Symbol index not found in any repository layer." when no layer holds
    /// the index.
    bool is_static_goal_satisfied(const Task<T>& task) const override
    {
        using formalism::planning::Atom;
        using formalism::planning::Literal;
        using StaticLiteral = Literal<GroundTag, formalism::StaticTag>;
        const auto& static_atoms = task.get_static_atoms();
        const auto* layer = &m_goal.get_repository();
        for (const auto literal_index : m_goal.get_data().static_literals)
        {
            const auto& literal_layer = formalism::Repository::find_layer<StaticLiteral>(layer, literal_index.value);
            const auto& literal = literal_layer.template get_local<StaticLiteral>(literal_index.value);
            formalism::Repository::find_layer<Atom<GroundTag, formalism::StaticTag>>(&literal_layer, literal.atom.value);
            const bool present = static_atoms.test(literal.atom.value);
            if (present != literal.polarity)
            {
                return false;
            }
        }
        return true;
    }

    /// What `is_dynamically_applicable` answers for the goal in the state,
    /// with the task of the state's repository; `data` is passed on unread.
    bool is_dynamic_goal_satisfied(const StateView<T>& state, const UnpackedState<T>& data) const override
    {
        const auto& task = *state.get_state_repository()->get_task();
        return is_dynamically_applicable<T>(m_goal, StateContext<T> { task, data, 0.0 });
    }

private:
    ConditionView m_goal;
};

}
