// Grounding beside a lifted search of the same task on another thread: the
// grounding runs most of its work without the task's lock, and the search
// grows the same tables meanwhile.

#include "qel/formalism/planning/planning_task.hpp"
#include "qel/planning/action_view.hpp"
#include "qel/planning/search_components.hpp"
#include "qel/planning/state_repository.hpp"
#include "qel/planning/task.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace planning_grounding_test
{
namespace
{
using namespace qel;
using namespace qel::formalism;
namespace fp = qel::formalism::planning;

// One action of three free parameters and one axiom of two over `n` objects:
// every binding is reachable, and one action applies, then none.
const char* domain_text = R"((define (domain triples) (:requirements :strips :derived-predicates)
  (:predicates (node ?x) (mark ?x) (free) (done ?x) (close ?x ?y))
  (:derived (close ?x ?y) (and (mark ?x) (mark ?y)))
  (:action visit :parameters (?x ?y ?z) :precondition (and (free) (node ?x) (node ?y) (node ?z) (close ?x ?y))
   :effect (and (not (free)) (done ?z) (not (mark ?z))))))";

fp::PlanningTask<LiftedTag> triples(const fp::PlanningDomain& domain, std::uint32_t n)
{
    std::string objects;
    std::string init;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        objects += " n" + std::to_string(i);
        init += " (node n" + std::to_string(i) + ") (mark n" + std::to_string(i) + ")";
    }
    return fp::parse_task_text(domain, "(define (problem p) (:domain triples) (:objects" + objects + ") (:init (free)" + init + ") (:goal (done n0)))");
}

std::vector<std::string> action_texts(const fp::PlanningTask<GroundTag>& task)
{
    std::vector<std::string> texts;
    const auto& layer = *task.get_repository();
    for (const auto action : task.get_task().get_data().ground_actions)
        texts.push_back(fp::to_string(qel::planning::ActionView(layer, layer[action].binding)));
    return texts;
}

/// The states a breadth-first search reaches and the transitions it meets.
template<typename T>
std::pair<std::size_t, std::size_t> state_space(const std::shared_ptr<qel::planning::Task<T>>& task)
{
    auto counter = std::make_shared<std::atomic<unsigned>>(0);
    auto repository = std::make_shared<qel::planning::StateRepository<T>>(0, task, false, counter);
    const qel::planning::SuccessorGenerator<T> generator(0, task, std::make_shared<zub::ExecutionContext>(), counter);
    std::deque<qel::planning::StateView<T>> frontier { repository->get_or_create_initial_state() };
    std::set<std::uint32_t> seen { frontier.front().get_index() };
    std::size_t transitions = 0;
    while (!frontier.empty())
    {
        const auto state = frontier.front();
        frontier.pop_front();
        for (const auto& labeled : generator.get_labeled_successor_nodes(qel::planning::Node<T>(state, 0.0)))
        {
            ++transitions;
            if (seen.insert(labeled.node.state.get_index()).second)
                frontier.push_back(labeled.node.state);
        }
    }
    return { seen.size(), transitions };
}
}

TEST(PlanningGrounding, AGroundingBesideALiftedSearchOfTheSameTaskGivesAFreshTasksGrounding)
{
    constexpr std::uint32_t n = 25;
    const auto domain = fp::PlanningDomain::from_text(domain_text);
    const auto expected = action_texts(fp::ground(triples(domain, n)));
    ASSERT_EQ(expected.size(), n * n * n);

    const auto lifted = triples(domain, n);
    std::atomic<bool> started { false };
    std::pair<std::size_t, std::size_t> lifted_space;
    std::thread search(
        [&]
        {
            started.store(true, std::memory_order_release);
            lifted_space = state_space(std::make_shared<qel::planning::Task<LiftedTag>>(lifted));
        });
    while (!started.load(std::memory_order_acquire))
        std::this_thread::yield();
    // A check that lets the grounding go on: its polls read the clock.
    const auto ground = fp::ground(lifted, [] {});
    search.join();

    EXPECT_EQ(action_texts(ground), expected);
    EXPECT_EQ(action_texts(fp::ground(lifted)), expected);
    const auto space = std::pair<std::size_t, std::size_t>(n + 1, n * n * n);
    EXPECT_EQ(lifted_space, space);
    EXPECT_EQ(state_space(std::make_shared<qel::planning::Task<GroundTag>>(ground)), space);
}
}
