// A state's transitions by number do not depend on the order in which states
// are expanded, nor on whether the task is ground or lifted, nor on whether
// the expansion finds the actions or is given them. An expansion asks its
// stop check as it goes, one that stopped leaves the repository as though
// it had not run, and the next one of its state goes on from there.

#include "qel/formalism/planning/planning_task.hpp"
#include "qel/planning/state_repository.hpp"
#include "qel/planning/task.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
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

/// Expands every state in the order of its number from the initial state,
/// or the first `max_states`; the transitions of each.
template<typename T>
std::vector<Row> expand_all(qel::planning::StateRepository<T>& repository, std::uint32_t max_states = std::numeric_limits<std::uint32_t>::max())
{
    repository.get_or_create_initial_state();
    std::vector<Row> rows;
    std::vector<Transition> transitions;
    for (std::uint32_t state = 0; state < repository.get_state_count() && state < max_states; ++state)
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

/// Gripper with `num_balls` balls in one room: the initial state has
/// 2 * `num_balls` + 2 successors.
fp::PlanningTask<LiftedTag> gripper_task(std::size_t num_balls)
{
    std::string balls;
    std::string at;
    std::string goal;
    for (std::size_t ball = 0; ball < num_balls; ++ball)
    {
        const auto name = "ball" + std::to_string(ball);
        balls += " " + name;
        at += " (at " + name + " rooma)";
        goal += " (at " + name + " roomb)";
    }
    const auto domain = fp::PlanningDomain::from_file(PLANNING_FIXTURES "/gripper/domain.pddl");
    return fp::parse_task_text(domain,
                               "(define (problem many) (:domain gripper) (:objects rooma roomb - room" + balls
                                   + " - ball) (:init (at-robby rooma) (free left) (free right)" + at + ") (:goal (and" + goal + ")))");
}

/// A stop check that counts the times it is asked and says stop at the
/// `stop_at`-th (never when 0).
struct CountingStop
{
    std::size_t stop_at = 0;
    std::size_t asked = 0;

    std::function<bool()> check()
    {
        return [this] { return ++asked == stop_at; };
    }
};

/// Within one expansion of many successors the check is asked once per
/// `successors_per_stop_check` successors made and as often while they are
/// registered; a stop returns at once with the transitions registered by
/// then, and the next expansion of the state goes on from there (unless
/// another expansion ran in between). Neither a stop nor an exception of the
/// check changes what later expansions give, the next state's successors
/// computed ahead included.
template<typename T>
void expect_stops_inside_an_expansion(const std::shared_ptr<qel::planning::Task<T>>& task)
{
    using qel::planning::successors_per_stop_check;
    const auto fresh = repository_of(task);
    const auto rows = expand_all(*fresh, 8);
    const auto num_successors = rows[0].size();
    ASSERT_EQ(num_successors, 602U);
    const auto asks_while_made = num_successors / successors_per_stop_check;

    const auto repository = repository_of(task);
    repository->get_or_create_initial_state();
    std::vector<Transition> transitions;
    CountingStop never;
    EXPECT_TRUE(repository->get_or_create_transitions(0, transitions, never.check()));
    EXPECT_EQ(never.asked, 2 * asks_while_made);
    EXPECT_EQ(row_of(transitions), rows[0]);

    // Stopped while successors are made: nothing registered.
    const auto stopped = repository_of(task);
    stopped->get_or_create_initial_state();
    CountingStop first { .stop_at = 1 };
    EXPECT_FALSE(stopped->get_or_create_transitions(0, transitions, first.check()));
    EXPECT_EQ(first.asked, 1U);
    EXPECT_TRUE(transitions.empty());
    EXPECT_EQ(stopped->get_state_count(), 1U);

    // Asked again, it makes the rest, and stops at the first ask while they
    // are registered: the first ones.
    CountingStop registering { .stop_at = asks_while_made };
    EXPECT_FALSE(stopped->get_or_create_transitions(0, transitions, registering.check()));
    EXPECT_EQ(registering.asked, asks_while_made);
    const Row registered(rows[0].begin(), rows[0].begin() + successors_per_stop_check);
    EXPECT_EQ(row_of(transitions), registered);
    std::set<std::uint32_t> states { 0 };
    for (const auto& transition : registered)
        states.insert(std::get<1>(transition));
    EXPECT_EQ(stopped->get_state_count(), states.size());

    // Stopped at every ask and asked again each time: each call goes a step
    // further, and the asks add up to those of one expansion.
    const auto stepped = repository_of(task);
    stepped->get_or_create_initial_state();
    std::size_t asked = 0;
    std::size_t calls = 1;
    const std::function<bool()> always = [&] { return ++asked > 0; };
    while (!stepped->get_or_create_transitions(0, transitions, always))
        ++calls;
    EXPECT_EQ(asked, 2 * asks_while_made);
    EXPECT_EQ(calls, asked + 1);
    EXPECT_EQ(row_of(transitions), rows[0]);
    std::set<std::uint32_t> reached { 0 };
    for (const auto& transition : rows[0])
        reached.insert(std::get<1>(transition));
    EXPECT_EQ(stepped->get_state_count(), reached.size());

    // Another expansion in between: the stopped one starts again.
    CountingStop again { .stop_at = asks_while_made + 2 };
    EXPECT_FALSE(stepped->get_or_create_transitions(0, transitions, again.check()));
    EXPECT_TRUE(stepped->get_or_create_transitions(1, transitions));
    CountingStop whole;
    EXPECT_TRUE(stepped->get_or_create_transitions(0, transitions, whole.check()));
    EXPECT_EQ(whole.asked, 2 * asks_while_made);
    EXPECT_EQ(row_of(transitions), rows[0]);

    // Stopped by an exception of the check, then after the successors of a
    // state of many are made (where a ground expansion goes on to the
    // successors of the next state).
    const std::function<bool()> throwing = []() -> bool { throw std::runtime_error("stop"); };
    EXPECT_THROW(stopped->get_or_create_transitions(0, transitions, throwing), std::runtime_error);
    EXPECT_TRUE(stopped->get_or_create_transitions(0, transitions));
    EXPECT_EQ(row_of(transitions), rows[0]);
    std::uint32_t many = 1;
    while (many + 1 < rows.size() && (rows[many].size() < 2 * successors_per_stop_check || rows[many + 1].size() < 2 * successors_per_stop_check))
        ++many;
    ASSERT_LT(many + 1, rows.size());
    CountingStop ahead { .stop_at = rows[many].size() / successors_per_stop_check + 1 };
    EXPECT_FALSE(stopped->get_or_create_transitions(many, transitions, ahead.check()));
    EXPECT_TRUE(stopped->get_or_create_transitions(many, transitions));
    EXPECT_EQ(row_of(transitions), rows[many]);
    for (std::uint32_t state = 1; state < rows.size(); ++state)
    {
        EXPECT_TRUE(stopped->get_or_create_transitions(state, transitions));
        EXPECT_EQ(row_of(transitions), rows[state]) << "state " << state;
    }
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

TEST(PlanningTransitions, AnExpansionAsksItsStopCheckAsItGoes)
{
    const auto lifted = gripper_task(300);
    expect_stops_inside_an_expansion(std::make_shared<qel::planning::Task<GroundTag>>(fp::ground(lifted)));
    expect_stops_inside_an_expansion(std::make_shared<qel::planning::Task<LiftedTag>>(lifted));
}
}
