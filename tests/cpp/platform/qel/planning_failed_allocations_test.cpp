// Grounding and the lifted search of a task with each of their allocations
// made to fail in turn, which an address-space limit reaches only here and
// there: where std::bad_alloc cuts the call, the task is left whole, and the
// same call made again gives what it gives on a fresh task, numbers and
// records included.

#include "failing_allocations.hpp"
#include "triples_task.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace planning_failed_allocations_test
{
using namespace qel;
namespace fp = qel::formalism::planning;
using namespace triples_task;

// One hop from the first of `m` places along a ring of them, marking the
// place after the one it reaches as seen: an effect over all objects whose
// static condition picks one, so that instantiating the action looks up the
// task's static relation, whose index then holds the ring's `m` links.
const char* hop_domain_text = R"((define (domain hop) (:requirements :adl)
  (:predicates (next ?x ?y) (at ?x) (seen ?x))
  (:action hop :parameters (?x ?y) :precondition (and (at ?x) (next ?x ?y))
   :effect (and (not (at ?x)) (forall (?z) (when (next ?y ?z) (seen ?z)))))))";

fp::PlanningTask<LiftedTag> hop(const fp::PlanningDomain& domain, std::uint32_t m)
{
    std::string objects;
    std::string links;
    for (std::uint32_t i = 0; i < m; ++i)
    {
        objects += " c" + std::to_string(i);
        links += " (next c" + std::to_string(i) + " c" + std::to_string((i + 1) % m) + ")";
    }
    return fp::parse_task_text(domain, "(define (problem p) (:domain hop) (:objects" + objects + ") (:init (at c0)" + links + ") (:goal (seen c2)))");
}

/// The tasks of the sweeps, each made anew by its function: small, so that a
/// run of a call stays short, and large enough that the task's tables, lists
/// and indexes outgrow their first blocks.
std::vector<std::pair<std::string, std::function<fp::PlanningTask<LiftedTag>()>>> tasks()
{
    const auto triples_domain = fp::PlanningDomain::from_text(domain_text);
    const auto hop_domain = fp::PlanningDomain::from_text(hop_domain_text);
    return { { "triples", [=] { return triples(triples_domain, 4); } }, { "hop", [=] { return hop(hop_domain, 40); } } };
}

template<typename... S>
std::string record_counts(const formalism::Repository& layer, zub::TypeList<S...>)
{
    return ((std::to_string(layer.get_store<S>().size()) + " ") + ...);
}

/// How many records of each kind the task's layer of the formalism repository holds.
std::string record_counts(const formalism::Repository& layer) { return record_counts(layer, formalism::Repository::Symbols::Types {}); }

std::string joined(const std::vector<std::string>& texts)
{
    std::string text;
    for (const auto& part : texts)
        text += part + " ";
    return text;
}

/// A ground task's record counts, its actions (record numbers and texts)
/// and axioms in its order, its variables and its state space.
std::vector<std::string> ground_summary(const fp::PlanningTask<GroundTag>& ground)
{
    const auto& data = ground.get_task().get_data();
    std::string actions;
    for (const auto action : data.ground_actions)
        actions += std::to_string(action.value) + " ";
    std::string axioms;
    for (const auto axiom : data.ground_axioms)
        axioms += std::to_string(axiom.value) + " ";
    const auto [states, transitions] = state_space(std::make_shared<qel::planning::Task<GroundTag>>(ground));
    return { record_counts(*ground.get_repository()), actions, joined(action_texts(ground)), axioms, std::to_string(data.fdr_variables.size()),
             std::to_string(states) + " states, " + std::to_string(transitions) + " transitions" };
}

/// The lifted task's state space, searched once more, then its record
/// counts and its actions by number.
std::vector<std::string> lifted_summary(const std::shared_ptr<qel::planning::Task<LiftedTag>>& task)
{
    const auto [states, transitions] = state_space(task);
    const qel::planning::SuccessorGenerator<LiftedTag> generator(0, task, std::make_shared<zub::ExecutionContext>(), std::make_shared<std::atomic<unsigned>>(0));
    const auto& layer = *task->get_repository();
    std::vector<std::string> actions;
    for (std::uint32_t action = 0; action < layer.get_store<formalism::planning::Action<GroundTag>>().size(); ++action)
        actions.push_back(fp::to_string(generator.get_action(action)));
    return { record_counts(layer), joined(actions), std::to_string(states) + " states, " + std::to_string(transitions) + " transitions" };
}

/// Runs `call(made)` on a `made = make()` of its own with each allocation of
/// the call made to fail in turn (none, then the first, the second, ...),
/// until a run ends before its failure comes; after each run, with every
/// allocation granted, checks that `summary(made)` (which makes the call
/// again) equals the `summary` of a fresh `make()`. Returns the number of
/// runs that a failure cut.
template<typename Make, typename Call, typename Summary>
std::int64_t cut_at_each_allocation(const Make& make, const Call& call, const Summary& summary)
{
    const auto expected = summary(make());
    std::int64_t failures = 0;
    for (std::int64_t allowed = 0;; ++allowed)
    {
        auto made = make();
        bool ended_first = false;
        failing_allocations::fail_after(allowed);
        try
        {
            call(made);
            ended_first = failing_allocations::failure_pending();
        }
        catch (const std::bad_alloc&)
        {
            ++failures;
        }
        failing_allocations::fail_after(-1);
        EXPECT_EQ(summary(made), expected) << "after allocation " << allowed << " failed";
        if (ended_first)
            return failures;
    }
}

TEST(PlanningFailedAllocations, AGroundingCutByAFailedAllocationLeavesATaskThatGroundsAsAFreshOne)
{
    for (const auto& [name, make] : tasks())
    {
        SCOPED_TRACE(name);
        const auto grounded = [](const auto& task) { return ground_summary(fp::ground(task)); };
        const auto failures = cut_at_each_allocation(make, [](const auto& task) { fp::ground(task); }, grounded);
        EXPECT_GT(failures, 100);
    }
}

TEST(PlanningFailedAllocations, ALiftedSearchCutByAFailedAllocationLeavesATaskThatSearchesAsAFreshOne)
{
    for (const auto& [name, make] : tasks())
    {
        SCOPED_TRACE(name);
        const auto make_task = [&] { return std::make_shared<qel::planning::Task<LiftedTag>>(make()); };
        // The search made again on the same task, with a state repository of its own.
        const auto failures = cut_at_each_allocation(make_task, [](const auto& task) { state_space(task); }, lifted_summary);
        EXPECT_GT(failures, 100);
    }
}

/// The state space over `repository`, with the states it then counts.
template<typename T>
std::string searched_in(const std::shared_ptr<qel::planning::StateRepository<T>>& repository)
{
    const auto [states, transitions] = state_space(repository);
    return std::to_string(states) + " states, " + std::to_string(transitions) + " transitions, " + std::to_string(repository->get_state_count()) + " counted";
}

/// A state space over a repository of a task that `make_task` makes, cut at
/// each allocation and searched again over the same repository.
template<typename T, typename MakeTask>
void check_a_repository_cut_by_a_failed_allocation(const MakeTask& make_task)
{
    const auto fresh = [&] { return std::make_shared<qel::planning::StateRepository<T>>(0, make_task(), false, std::make_shared<std::atomic<unsigned>>(0)); };
    const auto failures = cut_at_each_allocation(fresh, [](const auto& repository) { state_space(repository); }, searched_in<T>);
    EXPECT_GT(failures, 10);
}

TEST(PlanningFailedAllocations, AStateSpaceCutByAFailedAllocationLeavesItsStateRepositoryWhole)
{
    for (const auto& [name, make] : tasks())
    {
        SCOPED_TRACE(name);
        check_a_repository_cut_by_a_failed_allocation<LiftedTag>([&] { return std::make_shared<qel::planning::Task<LiftedTag>>(make()); });
        check_a_repository_cut_by_a_failed_allocation<GroundTag>([&] { return std::make_shared<qel::planning::Task<GroundTag>>(fp::ground(make())); });
    }
}
}
