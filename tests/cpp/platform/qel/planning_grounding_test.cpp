// Grounding beside a lifted search of the same task on another thread: the
// grounding runs most of its work without the task's lock, and the search
// grows the same tables meanwhile.

#include "triples_task.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace planning_grounding_test
{
using namespace qel;
using namespace qel::formalism;
namespace fp = qel::formalism::planning;
using namespace triples_task;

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
