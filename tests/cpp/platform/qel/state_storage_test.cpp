// What a state repository holds for its states: the identities of lifted
// states, which grow as the search meets atoms, and the contents that feature
// evaluation reads of ground states.

#include "kr/dl/semantics/denotation_views.hpp"
#include "kr/dl/semantics/evaluate.hpp"
#include "qel/formalism/planning/planning_task.hpp"
#include "qel/planning/state_repository.hpp"
#include "qel/planning/task.hpp"
#include "reader/interner.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace state_storage_test
{
namespace
{
using namespace qel;
namespace fp = qel::formalism::planning;
using qel::planning::Transition;

const char* corridor_domain = R"((define (domain corridor)
  (:requirements :strips :typing)
  (:types place)
  (:predicates (at ?p - place) (road ?from ?to - place))
  (:action walk :parameters (?from ?to - place)
    :precondition (and (at ?from) (road ?from ?to))
    :effect (and (not (at ?from)) (at ?to)))))";

/// A walker at place p0 of one-way roads p0 -> p1 -> ... -> p(n-1): state i
/// has the walker at p(i), and a lifted search meets atom (at p(i + 1)) only
/// when it expands state i.
fp::PlanningTask<LiftedTag> corridor(std::uint32_t num_places)
{
    std::string objects;
    std::string roads;
    for (std::uint32_t place = 0; place < num_places; ++place)
    {
        objects += " p" + std::to_string(place);
        if (place + 1 < num_places)
            roads += " (road p" + std::to_string(place) + " p" + std::to_string(place + 1) + ")";
    }
    const auto domain = fp::PlanningDomain::from_text(corridor_domain);
    return fp::parse_task_text(domain,
                               "(define (problem walk) (:domain corridor) (:objects" + objects + " - place) (:init (at p0)" + roads + ") (:goal (at p"
                                   + std::to_string(num_places - 1) + ")))");
}

template<typename T>
std::shared_ptr<qel::planning::StateRepository<T>> repository_of(std::shared_ptr<qel::planning::Task<T>> task)
{
    return std::make_shared<qel::planning::StateRepository<T>>(0, std::move(task), false, std::make_shared<std::atomic<unsigned>>(0));
}

/// The (action, successor) pairs of every state, expanded in the order of
/// their numbers from the initial state.
template<typename T>
std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> expand_all(qel::planning::StateRepository<T>& repository)
{
    repository.get_or_create_initial_state();
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> rows;
    std::vector<Transition> transitions;
    for (std::uint32_t state = 0; state < repository.get_state_count(); ++state)
    {
        repository.get_or_create_transitions(state, transitions);
        auto& row = rows.emplace_back();
        for (const auto& transition : transitions)
            row.emplace_back(transition.action, transition.successor);
    }
    return rows;
}
}

TEST(StateStorage, LiftedKeysMeetingOneWordAtATimeAreReencodedLogarithmicallyOftenAndKeepTheirNumbers)
{
    // Every 64th expansion meets an atom past the keys' words.
    constexpr std::uint32_t num_words = 64;
    const auto lifted = corridor(64 * num_words);
    const auto states = repository_of(std::make_shared<qel::planning::Task<LiftedTag>>(lifted));
    const auto rows = expand_all(*states);
    ASSERT_EQ(rows.size(), 64 * num_words);
    const auto encodings = states->get_storage_usage().num_key_encodings;
    EXPECT_GE(encodings, 1U);
    EXPECT_LE(encodings, 2 * std::bit_width(num_words));

    // Each state is found again under its number, by both look-ups, and the
    // numbers are those of the ground task's states.
    std::vector<Transition> transitions;
    for (std::uint32_t state = 0; state < rows.size(); ++state)
    {
        states->get_or_create_transitions(state, transitions);
        ASSERT_EQ(transitions.size(), rows[state].size());
        for (std::size_t i = 0; i < transitions.size(); ++i)
        {
            EXPECT_EQ(transitions[i].successor, rows[state][i].second);
            EXPECT_EQ(states->get_or_create_successor_index(state, transitions[i].action).first, rows[state][i].second);
        }
    }
    EXPECT_EQ(states->get_state_count(), rows.size());
    EXPECT_EQ(expand_all(*repository_of(std::make_shared<qel::planning::Task<GroundTag>>(fp::ground(lifted)))), rows);
}

TEST(StateStorage, GroundStatesWhoseFeaturesWereEvaluatedKeepNoValuePerVariable)
{
    using namespace talvo::kr;
    using namespace talvo::kr::dl;
    using namespace talvo::kr::dl::semantics;
    constexpr std::uint32_t num_places = 2048;
    constexpr std::uint32_t num_evaluated = 512;
    const auto task = std::make_shared<qel::planning::Task<GroundTag>>(fp::ground(corridor(num_places)));
    const auto states = repository_of(task);
    expand_all(*states);
    ASSERT_EQ(states->get_state_count(), num_places);
    const auto before = states->get_storage_usage().num_bytes;

    Builder builder;
    const auto denotations = DenotationRepositoryFactory().create(task->get_planning_domain());
    BasicConstructorRepository<BaseFamilyTag> constructors(task->get_repository(), 0);
    const auto walker = std::get<ConstructorView<Constructor<BaseFamilyTag, ConceptTag>, BaseFamilyTag>>(parse_constructor("(c_atomic_state \"at\")", constructors));
    // Evaluated from the end of the corridor, where the atoms' words are most.
    for (std::uint32_t state = num_places - num_evaluated; state < num_places; ++state)
    {
        const EvaluationContext<BaseFamilyTag, GroundTag> context(states->get_registered_state(state), builder, *denotations);
        const auto at = evaluate(walker, context);
        const auto words = at.get_repository().get_words(at.get_data().words);
        // The objects are the places in order, and state i has the walker at p(i).
        std::vector<std::uint32_t> expected(words.size(), 0);
        expected[state / 32] = std::uint32_t { 1 } << (state % 32);
        ASSERT_EQ(std::vector<std::uint32_t>(words.begin(), words.end()), expected) << "state " << state;
        // One value per variable, 1 for the walker's one atom.
        const auto facts = states->get_registered_state(state).get_fluent_facts();
        ASSERT_EQ(facts.size(), num_places);
        std::vector<std::uint32_t> true_variables;
        facts.for_each_fact(
            [&](std::uint32_t variable, std::uint32_t value)
            {
                EXPECT_EQ(value, 1U);
                true_variables.push_back(variable);
                return true;
            });
        ASSERT_EQ(true_variables.size(), 1U);
        EXPECT_EQ(facts[true_variables[0]], 1U);
        EXPECT_EQ(facts[true_variables[0] == 0 ? 1 : 0], 0U);
    }
    // A value per variable would take four bytes per variable and state; the
    // contents take an eighth of a byte per variable, and a few words.
    const auto grown = states->get_storage_usage().num_bytes - before;
    EXPECT_LT(grown, std::size_t { num_evaluated } * num_places / 2);
}
}
