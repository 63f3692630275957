#pragma once

// A task whose one action has three free parameters and whose one axiom has
// two, over `n` objects: every binding is reachable, so that grounding makes
// n^3 actions and n^2 axioms, while one action applies and then none (n + 1
// states, n^3 transitions). With what the tests compare of its ground and
// lifted forms.

#include "qel/formalism/planning/planning_task.hpp"
#include "qel/planning/action_view.hpp"
#include "qel/planning/search_components.hpp"
#include "qel/planning/state_repository.hpp"
#include "qel/planning/task.hpp"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace triples_task
{
inline const char* domain_text = R"((define (domain triples) (:requirements :strips :derived-predicates)
  (:predicates (node ?x) (mark ?x) (free) (done ?x) (close ?x ?y))
  (:derived (close ?x ?y) (and (mark ?x) (mark ?y)))
  (:action visit :parameters (?x ?y ?z) :precondition (and (free) (node ?x) (node ?y) (node ?z) (close ?x ?y))
   :effect (and (not (free)) (done ?z) (not (mark ?z))))))";

inline qel::formalism::planning::PlanningTask<qel::LiftedTag> triples(const qel::formalism::planning::PlanningDomain& domain, std::uint32_t n)
{
    std::string objects;
    std::string init;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        objects += " n" + std::to_string(i);
        init += " (node n" + std::to_string(i) + ") (mark n" + std::to_string(i) + ")";
    }
    return qel::formalism::planning::parse_task_text(domain, "(define (problem p) (:domain triples) (:objects" + objects + ") (:init (free)" + init + ") (:goal (done n0)))");
}

/// The texts of the ground task's actions, in its order.
inline std::vector<std::string> action_texts(const qel::formalism::planning::PlanningTask<qel::GroundTag>& task)
{
    std::vector<std::string> texts;
    const auto& layer = *task.get_repository();
    for (const auto action : task.get_task().get_data().ground_actions)
        texts.push_back(qel::formalism::planning::to_string(qel::planning::ActionView(layer, layer[action].binding)));
    return texts;
}

/// The states a breadth-first search reaches and the transitions it meets.
template<typename T>
std::pair<std::size_t, std::size_t> state_space(const std::shared_ptr<qel::planning::StateRepository<T>>& repository)
{
    const auto& task = repository->get_task();
    const qel::planning::SuccessorGenerator<T> generator(0, task, std::make_shared<zub::ExecutionContext>(), std::make_shared<std::atomic<unsigned>>(0));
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

/// The same over a state repository of its own.
template<typename T>
std::pair<std::size_t, std::size_t> state_space(const std::shared_ptr<qel::planning::Task<T>>& task)
{
    return state_space(std::make_shared<qel::planning::StateRepository<T>>(0, task, false, std::make_shared<std::atomic<unsigned>>(0)));
}
}
