// The conjunctive goal strategy: the static test over the task's static
// atoms, the dynamic test through the planning library, and clones.

#include "error_text.hpp"
#include "qel/formalism/planning/planning_task.hpp"
#include "qel/planning/conjunctive_goal_strategy.hpp"
#include "qel/planning/state_repository.hpp"
#include "qel/planning/task.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace conjunctive_goal_strategy_test
{
namespace
{
using namespace qel;
using namespace qel::formalism;
namespace fp = qel::formalism::planning;
using Strategy = qel::planning::ConjunctiveGoalStrategy<GroundTag>;
using StaticLiteral = fp::Literal<GroundTag, StaticTag>;
using StaticAtom = fp::Atom<GroundTag, StaticTag>;

// No effect mentions reachable, so its atoms are static, while put changes at, which makes that
// predicate fluent. Goals over the two predicates thus exercise the static and the dynamic test
// separately.
const char* domain_text = R"((define (domain shelves)
  (:requirements :strips :typing :negative-preconditions)
  (:types item place)
  (:constants floor - place)
  (:predicates (at ?i - item ?p - place) (reachable ?p - place))
  (:action put :parameters (?i - item ?from ?to - place)
    :precondition (and (at ?i ?from) (reachable ?to))
    :effect (and (not (at ?i ?from)) (at ?i ?to)))))";

// Only top is reachable and the box starts on the floor. So (reachable floor) never holds, and (at
// box top) is false initially.
std::string problem(const std::string& goal)
{
    return "(define (problem two) (:domain shelves) (:objects box - item top - place) (:init (at box floor) (reachable top)) (:goal " + goal + "))";
}

/// A ground task of the shelves domain with `goal`, and a layer over the
/// task's formalism layer in which tests add their own atoms, literals and
/// conditions (their indices continue the task's).
struct Shelves
{
    // Must stay the first member: members are initialised in declaration order, and both the task
    // and the layer are built from it.
    fp::PlanningTask<GroundTag> planning_task;
    std::shared_ptr<qel::planning::Task<GroundTag>> task;
    std::shared_ptr<Repository> layer;

    explicit Shelves(const std::string& goal = "(at box top)") :
        planning_task(fp::ground(fp::parse_task_text(fp::PlanningDomain::from_text(domain_text), problem(goal)))),
        task(std::make_shared<qel::planning::Task<GroundTag>>(planning_task)),
        layer(std::make_shared<Repository>(0xE0E0, planning_task.get_repository()))
    {
    }

    // The view refers to the repository of this object's planning task, so the Shelves must
    // outlive its use.
    Strategy::ConditionView goal() const { return { *planning_task.get_repository(), planning_task.get_task().get_data().goal }; }

    /// A static atom that the task's static-atom bits do not reach.
    zub::Index<StaticAtom> unreached_atom()
    {
        zub::Data<StaticAtom> atom;
        // No atom of the task has this binding, so get_or_create adds a new record, with an index
        // after the task's own, instead of finding an existing one.
        atom.binding = BindingIndex<Predicate<StaticTag>>(0, 0xBEEF);
        return layer->get_or_create(atom).first;
    }

    zub::Index<StaticLiteral> literal(zub::Index<StaticAtom> atom, bool polarity)
    {
        zub::Data<StaticLiteral> record;
        record.atom = atom;
        record.polarity = polarity;
        return layer->get_or_create(record).first;
    }

    // Interns a condition with the given static literals, in the given order, and wraps it in a
    // strategy. The literals are stored as bare indices and are not looked up here. The strategy
    // views this object's layer, so it must not be used after the Shelves is gone.
    Strategy condition(const std::vector<zub::Index<StaticLiteral>>& literals)
    {
        zub::Data<fp::ConjunctiveCondition<GroundTag>> record;
        for (const auto literal : literals)
        {
            record.static_literals.push_back(literal);
        }
        return Strategy({ *layer, layer->get_or_create(record).first });
    }

    /// The one static atom that holds initially: (reachable top).
    zub::Index<StaticAtom> reachable_top() const { return planning_task.get_task().get_data().static_ground_atoms[0]; }
};

TEST(ConjunctiveGoalStrategy, StaticLiteralsOfTheTaskGoalAreTestedAgainstItsStaticAtoms)
{
    // The goal and the task come from two separate temporaries, which both live to the end of the
    // statement. With no static literal in the goal, the static test holds vacuously for any task.
    EXPECT_TRUE(Strategy(Shelves("(at box top)").goal()).is_static_goal_satisfied(*Shelves().task));
    // All four combinations of an atom that holds or not with a positive or negated literal: the
    // goal holds exactly when the atom's presence matches the polarity.
    for (const auto& [goal, holds] : std::vector<std::pair<std::string, bool>> {
             { "(and (at box top) (reachable top))", true },
             { "(and (at box top) (not (reachable top)))", false },
             { "(and (at box top) (reachable floor))", false },
             { "(and (at box top) (not (reachable floor)))", true },
         })
    {
        Shelves shelves(goal);
        // Guards against a goal whose static literal was dropped on the way, since an empty list
        // would satisfy the cases that expect true for the wrong reason.
        EXPECT_FALSE(shelves.goal().get_data().static_literals.empty()) << goal;
        EXPECT_EQ(Strategy(shelves.goal()).is_static_goal_satisfied(*shelves.task), holds) << goal;
    }
}

TEST(ConjunctiveGoalStrategy, LiteralsHoldByPolarityAndAtomsPastTheBitsAreAbsent)
{
    Shelves shelves;
    const auto& task = *shelves.task;
    const auto present = shelves.reachable_top();
    ASSERT_TRUE(task.get_static_atoms().test(present.value));
    const auto unreached = shelves.unreached_atom();
    // The precondition of the cases below: the atom's index lies at or past the end of the bit
    // set, so there is no bit for it. It must count as absent, which makes the positive literal
    // false and the negated one true.
    ASSERT_GE(unreached.value, task.get_static_atoms().get_num_bits());

    // An empty conjunction holds.
    EXPECT_TRUE(shelves.condition({}).is_static_goal_satisfied(task));
    EXPECT_TRUE(shelves.condition({ shelves.literal(present, true) }).is_static_goal_satisfied(task));
    EXPECT_FALSE(shelves.condition({ shelves.literal(present, false) }).is_static_goal_satisfied(task));
    EXPECT_FALSE(shelves.condition({ shelves.literal(unreached, true) }).is_static_goal_satisfied(task));
    EXPECT_TRUE(shelves.condition({ shelves.literal(unreached, false) }).is_static_goal_satisfied(task));
    EXPECT_TRUE(shelves.condition({ shelves.literal(present, true), shelves.literal(unreached, false) }).is_static_goal_satisfied(task));
}

TEST(ConjunctiveGoalStrategy, TheFirstFailingLiteralEndsTheTestBeforeAnUnknownOne)
{
    Shelves shelves;
    const auto& task = *shelves.task;
    // An index that no layer holds, so looking up its literal throws. That makes visible whether
    // the test ever reached it.
    const zub::Index<StaticLiteral> unknown(0xFFFF0);
    // The first literal negates an atom that holds, so the answer is false before the second is
    // looked up. With the polarity turned in the next check, the first literal passes and the
    // lookup throws.
    EXPECT_FALSE(shelves.condition({ shelves.literal(shelves.reachable_top(), false), unknown }).is_static_goal_satisfied(task));
    EXPECT_EQ(message_of([&] { shelves.condition({ shelves.literal(shelves.reachable_top(), true), unknown }).is_static_goal_satisfied(task); }),
              "Symbol index not found in any repository layer.");
}

TEST(ConjunctiveGoalStrategy, ACloneHoldsTheSameGoalAndOutlivesItsOrigin)
{
    Shelves shelves;
    // A literal that fails on this task. A clone that lost its condition would have an empty one
    // and answer true, so the false expected below is telling.
    const auto negative = shelves.literal(shelves.reachable_top(), false);
    std::shared_ptr<qel::planning::GoalStrategy<GroundTag>> clone;
    Strategy::ConditionView goal;
    {
        // The origin dies at the end of this block, while the condition itself stays in the layer
        // of shelves. Both the saved view and the clone therefore remain usable.
        auto origin = std::make_unique<Strategy>(shelves.condition({ negative }));
        goal = origin->get_goal();
        clone = origin->clone();
    }
    // The clone has one owner: neither the origin nor anything else shares it.
    ASSERT_EQ(clone.use_count(), 1);
    const auto* copy = dynamic_cast<const Strategy*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->get_goal(), goal);
    EXPECT_FALSE(clone->is_static_goal_satisfied(*shelves.task));
    EXPECT_NE(clone->clone().get(), clone.get());
}

/// The strategy's answers on the initial state's data and on that data with
/// the box moved to the top, each checked against the planning library's.
template<typename T>
std::pair<bool, bool> expect_dynamic_test_as_the_planning_library(const fp::PlanningTask<T>& planning_task, const Strategy::ConditionView& goal)
{
    auto task = std::make_shared<qel::planning::Task<T>>(planning_task);
    auto states = std::make_shared<qel::planning::StateRepository<T>>(0, task, false, std::make_shared<std::atomic<unsigned>>(0));
    const auto initial = states->get_or_create_initial_state();
    const qel::planning::ConjunctiveGoalStrategy<T> strategy(goal);
    // A copy, not a reference, so that the edits below leave the repository's stored state as it
    // is.
    qel::planning::UnpackedState<T> moved = states->get_state_data(initial.get_index());
    // The box at the top instead of the floor: the data is what the test reads.
    moved.fluent_atoms.reset(0);
    // In this task fluent atom 0 is the box on the floor and atom 1 the box at the top; the pair
    // expected for the ground task depends on that numbering.
    moved.fluent_atoms.set(1);
    const qel::planning::UnpackedState<T>& stored = states->get_state_data(initial.get_index());
    for (const auto* data : { &stored, static_cast<const qel::planning::UnpackedState<T>*>(&moved) })
    {
        const bool expected = qel::planning::is_dynamically_applicable<T>(goal, qel::planning::StateContext<T> { *task, *data, 0.0 });
        // The state passed is the initial one in both rounds and only the data differs. An answer
        // taken from the state instead of the data would be wrong for the moved box.
        EXPECT_EQ(strategy.is_dynamic_goal_satisfied(initial, *data), expected);
    }
    return { strategy.is_dynamic_goal_satisfied(initial, stored), strategy.is_dynamic_goal_satisfied(initial, moved) };
}

TEST(ConjunctiveGoalStrategy, TheDynamicTestAnswersAsThePlanningLibraryForBothTags)
{
    Shelves shelves;
    // False for the initial data, with the box on the floor, and true once it is moved to the top.
    EXPECT_EQ(expect_dynamic_test_as_the_planning_library(shelves.planning_task, shelves.goal()), std::make_pair(false, true));
    const auto lifted = fp::parse_task_text(fp::PlanningDomain::from_text(domain_text), problem("(at box top)"));
    // The returned pair is not looked at here; for the lifted task the helper's own comparison
    // with the planning library is the check.
    expect_dynamic_test_as_the_planning_library(lifted, Strategy::ConditionView(*lifted.get_repository(), lifted.get_task().get_data().goal));
}

}
}
