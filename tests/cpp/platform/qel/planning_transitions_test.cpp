// A state's transitions by number do not depend on the order in which states
// are expanded, nor on whether the task is ground or lifted, nor on whether
// the expansion finds the actions or is given them.

#include "qel/formalism/planning/planning_task.hpp"
#include "qel/planning/state_repository.hpp"
#include "qel/planning/task.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace planning_transitions_test
{
namespace
{
using namespace qel;
namespace fp = qel::formalism::planning;
using qel::planning::Transition;

const char* problem_text = R"((define (problem five) (:domain blocks4ops)
  (:objects a b c d e - block)
  (:init (clear a) (on a b) (on b c) (on c d) (on d e) (ontable e) (handempty))
  (:goal (on e a))))";

using Row = std::vector<std::tuple<std::uint32_t, std::uint32_t, double>>;

Row row_of(const std::vector<Transition>& transitions)
{
    Row row;
    for (const auto& transition : transitions)
        row.emplace_back(transition.action, transition.successor, transition.cost);
    return row;
}

template<typename T>
std::shared_ptr<qel::planning::StateRepository<T>> repository_of(std::shared_ptr<qel::planning::Task<T>> task)
{
    return std::make_shared<qel::planning::StateRepository<T>>(0, std::move(task), false, std::make_shared<std::atomic<unsigned>>(0));
}

/// Expands every state in the order of its number from the initial state;
/// the transitions of each.
template<typename T>
std::vector<Row> expand_all(qel::planning::StateRepository<T>& repository)
{
    repository.get_or_create_initial_state();
    std::vector<Row> rows;
    std::vector<Transition> transitions;
    for (std::uint32_t state = 0; state < repository.get_state_count(); ++state)
    {
        repository.get_or_create_transitions(state, transitions);
        rows.push_back(row_of(transitions));
    }
    return rows;
}

/// The actions of an expansion's transitions.
std::vector<std::uint32_t> actions_of(const std::vector<Transition>& transitions)
{
    std::vector<std::uint32_t> actions;
    for (const auto& transition : transitions)
        actions.push_back(transition.action);
    return actions;
}

/// Applying the actions of a state's expansion one by one gives the
/// expansion's transitions; an action that does not apply is refused after
/// the successors of the actions before it are registered.
template<typename T>
void expect_successors_of_given_actions(const std::shared_ptr<qel::planning::Task<T>>& task)
{
    const auto repository = repository_of(task);
    repository->get_or_create_initial_state();
    std::vector<Transition> initial;
    std::vector<Transition> held;
    repository->get_or_create_transitions(0, initial);
    repository->get_or_create_transitions(initial[0].successor, held);
    std::vector<Transition> given;
    repository->get_or_create_successors(0, actions_of(initial), given);
    EXPECT_EQ(row_of(given), row_of(initial));

    // A block held: its actions do not apply to the initial state.
    const auto fresh = repository_of(task);
    fresh->get_or_create_initial_state();
    const std::vector<std::uint32_t> actions { initial[0].action, held[0].action };
    EXPECT_THROW(fresh->get_or_create_successors(0, actions, given), std::invalid_argument);
    EXPECT_EQ(fresh->get_state_count(), 2U);
}
}

TEST(PlanningTransitions, EveryOrderOfExpansionAndBothKindsGiveTheSameTransitions)
{
    const auto domain = fp::PlanningDomain::from_file(PLANNING_FIXTURES "/blocks4ops/domain.pddl");
    const auto lifted = fp::parse_task_text(domain, problem_text);
    const auto ground_task = std::make_shared<qel::planning::Task<GroundTag>>(fp::ground(lifted));
    const auto lifted_task = std::make_shared<qel::planning::Task<LiftedTag>>(lifted);

    const auto ground = repository_of(ground_task);
    const auto rows = expand_all(*ground);
    // Five blocks: 501 towers configurations plus 5 * 73 with one block held.
    ASSERT_EQ(rows.size(), 866U);
    EXPECT_EQ(expand_all(*repository_of(lifted_task)), rows);

    // Out of order, every state again: backwards, then every third state,
    // then a state and its next alternately from both ends.
    std::vector<std::uint32_t> order;
    for (auto state = static_cast<std::uint32_t>(rows.size()); state-- > 0;)
        order.push_back(state);
    for (std::uint32_t first = 0; first < 3; ++first)
        for (auto state = first; state < rows.size(); state += 3)
            order.push_back(state);
    for (std::uint32_t state = 0; state + 1 < rows.size(); state += 2)
    {
        order.push_back(state);
        order.push_back(state + 1);
        order.push_back(static_cast<std::uint32_t>(rows.size()) - 1 - state);
    }
    std::vector<Transition> transitions;
    for (const auto state : order)
    {
        ground->get_or_create_transitions(state, transitions);
        ASSERT_EQ(row_of(transitions), rows[state]) << "state " << state;
    }
    EXPECT_EQ(ground->get_state_count(), rows.size());
}

TEST(PlanningTransitions, SuccessorsOfGivenActionsAreThoseOfTheExpansionUpToAnActionThatDoesNotApply)
{
    const auto domain = fp::PlanningDomain::from_file(PLANNING_FIXTURES "/blocks4ops/domain.pddl");
    const auto lifted = fp::parse_task_text(domain, problem_text);
    expect_successors_of_given_actions(std::make_shared<qel::planning::Task<GroundTag>>(fp::ground(lifted)));
    expect_successors_of_given_actions(std::make_shared<qel::planning::Task<LiftedTag>>(lifted));
}
}
