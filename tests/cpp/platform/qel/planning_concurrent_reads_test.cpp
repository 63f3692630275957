// Libraries read a task's formalism layer while a lifted search appends to it.

#include "qel/formalism/planning/planning_task.hpp"
#include "qel/planning/search_components.hpp"
#include "qel/planning/state_repository.hpp"
#include "qel/planning/task.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <set>
#include <thread>

namespace planning_concurrent_reads_test
{
namespace
{
using namespace qel;
using namespace qel::formalism;
namespace fp = qel::formalism::planning;

// One tower of five with a on top. The search below never tests the goal, so it runs through the
// whole reachable space.
const char* problem_text = R"((define (problem five) (:domain blocks4ops)
  (:objects a b c d e - block)
  (:init (clear a) (on a b) (on b c) (on c d) (on d e) (ontable e) (handempty))
  (:goal (on e a))))";
}

TEST(PlanningConcurrentReads, ReadersSeePublishedAtomsWhileTheLiftedSearchAppends)
{
    const auto domain = fp::PlanningDomain::from_file(PLANNING_FIXTURES "/blocks4ops/domain.pddl");
    auto task = std::make_shared<qel::planning::Task<LiftedTag>>(fp::parse_task_text(domain, problem_text));
    auto counter = std::make_shared<std::atomic<unsigned>>(0);
    auto repository = std::make_shared<qel::planning::StateRepository<LiftedTag>>(0, task, false, counter);
    const qel::planning::SuccessorGenerator<LiftedTag> generator(0, task, std::make_shared<zub::ExecutionContext>(), counter);
    // A borrowed pointer: task owns the layer and outlives the reader, which is joined before the
    // test ends.
    const auto* layer = task->get_repository().get();

    std::atomic<bool> started { false };
    std::atomic<bool> done { false };
    // Needs no atomic, since the reader alone adds to it and the main thread reads it only after
    // the join.
    std::uint64_t reads = 0;
    // The reader runs from before the search starts until one full pass after it ended,
    // however the threads happen to be scheduled.
    std::thread reader(
        [&]
        {
            started.store(true, std::memory_order_release);
            bool last_pass = false;
            while (!last_pass)
            {
                // Read before the pass, not after it: once the flag is seen set, the pass that
                // follows starts after the last append and so covers every atom.
                last_pass = done.load(std::memory_order_acquire);
                const auto& store = layer->get_store<fp::Atom<GroundTag, FluentTag>>();
                // Taken once per pass. Atoms appended later wait for the next pass, while each
                // index below the count must already resolve to its atom, row and objects.
                const auto count = store.size();
                for (std::uint32_t i = 0; i < count; ++i)
                {
                    const auto& atom = Repository::lookup<fp::Atom<GroundTag, FluentTag>>(layer, i);
                    for (const auto object : Repository::lookup_row<Predicate<FluentTag>>(layer, atom.binding))
                        reads += Repository::lookup<ObjectSymbol>(layer, object).name.size();
                }
            }
        });
    while (!started.load(std::memory_order_acquire))
        std::this_thread::yield();

    std::deque<qel::planning::StateView<LiftedTag>> frontier { repository->get_or_create_initial_state() };
    // The initial state is the first in a new repository, so its index is 0.
    std::set<std::uint32_t> seen { 0 };
    while (!frontier.empty())
    {
        // Copied, because pop_front destroys the element that a reference would name.
        const auto state = frontier.front();
        frontier.pop_front();
        for (const auto& labeled : generator.get_labeled_successor_nodes(qel::planning::Node<LiftedTag>(state, 0.0)))
            if (seen.insert(labeled.node.state.get_index()).second)
                frontier.push_back(labeled.node.state);
    }
    // Without this store the reader would loop forever and the join would never return.
    done.store(true, std::memory_order_release);
    reader.join();
    // Five blocks: 501 towers configurations plus 5 * 73 with one block held.
    EXPECT_EQ(repository->get_state_count(), 866U);
    EXPECT_GT(reads, 0U);
}
}
