// How the planning library lays out its formalism layers: constants in the
// domain's layer, task objects and everything ground in the task's layer.

#include "error_text.hpp"
#include "qel/formalism/planning/planning_task.hpp"
#include "qel/planning/goal_strategy.hpp"
#include "qel/planning/search_components.hpp"
#include "qel/planning/state_repository.hpp"
#include "qel/planning/task.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace planning_layers_test
{
namespace
{
using namespace qel;
using namespace qel::formalism;
namespace fp = qel::formalism::planning;

// No action changes reachable, so it is static, while put adds and deletes at, which makes that
// one fluent. The tests look up at under FluentTag for this reason.
const char* domain_text = R"((define (domain shelves)
  (:requirements :strips :typing)
  (:types item place)
  (:constants floor - place)
  (:predicates (at ?i - item ?p - place) (reachable ?p - place))
  (:action put :parameters (?i - item ?from ?to - place)
    :precondition (and (at ?i ?from) (reachable ?to))
    :effect (and (not (at ?i ?from)) (at ?i ?to)))))";

const char* problem_text = R"((define (problem two)
  (:domain shelves)
  (:objects box - item top - place)
  (:init (at box floor) (reachable top))
  (:goal (at box top))))";

}

// Object numbers run on from the domain's layer into the task's, so one number names one object
// along the chain, and a lookup finds the layer that holds it by going from the task towards the
// domain.
TEST(PlanningLayers, ConstantsLiveInTheDomainLayerAndObjectsInTheTaskLayer)
{
    const auto domain = fp::PlanningDomain::from_text(domain_text);
    const auto task = fp::parse_task_text(domain, problem_text);
    const auto* domain_layer = domain.get_repository().get();
    const auto* task_layer = task.get_repository().get();
    ASSERT_EQ(task_layer->get_parent(), domain_layer);
    // The root layer has itself as second link, and a layer directly above the root has the root,
    // so here the task's second link equals its parent.
    EXPECT_EQ(task_layer->get_second_link(), domain_layer);
    EXPECT_EQ(domain_layer->get_second_link(), domain_layer);

    // floor is constant 0; box and top are objects 1 and 2.
    EXPECT_EQ(Repository::lookup<ObjectSymbol>(domain_layer, 0).name.view(), "floor");
    EXPECT_EQ(&Repository::find_layer<ObjectSymbol>(task_layer, 0), domain_layer);
    EXPECT_EQ(Repository::lookup<ObjectSymbol>(task_layer, 1).name.view(), "box");
    EXPECT_EQ(&Repository::find_layer<ObjectSymbol>(task_layer, 2), task_layer);
    // Lookups go towards parents only: object 1 exists in the task's layer, but the domain's layer
    // ends after floor and cannot see it.
    EXPECT_EQ(message_of([&] { Repository::find_layer<ObjectSymbol>(domain_layer, 1); }), "Symbol index not found in any repository layer.");
    // The local getter does not fall back to the parent, so floor is refused here although
    // find_layer reaches it from the same layer.
    EXPECT_EQ(message_of([&] { task_layer->get_local<ObjectSymbol>(0); }), "Symbol index not found in local repository.");

    const auto& task_record = task.get_task().get_data();
    const auto& domain_record = task_layer->operator[](task_record.domain);
    // One constant plus two objects: the task's own list does not repeat floor.
    EXPECT_EQ(domain_record.constants.size() + task_record.objects.size(), 3U);
}

// Both tasks come from the same text over the same domain, so equal content must not lead to equal
// layer indexes.
TEST(PlanningLayers, IdentitiesDifferAcrossLayersAndTasks)
{
    const auto domain = fp::PlanningDomain::from_text(domain_text);
    const auto first = fp::parse_task_text(domain, problem_text);
    const auto second = fp::parse_task_text(domain, problem_text);
    const auto d = domain.get_repository()->get_index();
    const auto a = first.get_repository()->get_index();
    const auto b = second.get_repository()->get_index();
    EXPECT_NE(d, a);
    EXPECT_NE(d, b);
    EXPECT_NE(a, b);
    // Parsing the tasks put layers on top of the domain's. Their numbering continues from its end,
    // so a record added below would take a number already in use above: a new constant would
    // become object 1, which is box.
    EXPECT_TRUE(domain.get_repository()->is_frozen());
    zub::Data<Variable> late;
    late.name = "?late";
    EXPECT_EQ(message_of([&] { domain.get_repository()->get_or_create(late); }), "Repository layer is frozen: layers were built on top of it.");
}

TEST(PlanningLayers, GroundAtomsBindRowsOfTheirPredicate)
{
    const auto domain = fp::PlanningDomain::from_text(domain_text);
    const auto task = fp::ground(fp::parse_task_text(domain, problem_text));
    const auto* layer = task.get_repository().get();
    const auto& ground_task = task.get_task().get_data();
    ASSERT_EQ(ground_task.fdr_variables.size(), 2U);  // (at box floor), (at box top)
    // Variable 1 stands for (at box top), and the first of its atoms leads to the binding checked
    // below.
    const auto& variable = layer->operator[](ground_task.fdr_variables[1]);
    const auto& atom = layer->operator[](variable.atoms[0]);
    // An atom stores no arguments itself. Its binding names a relation and a row, and the row
    // lists the objects in parameter order: box for ?i, then top for ?p.
    const auto row = Repository::lookup_row<Predicate<FluentTag>>(layer, atom.binding);
    EXPECT_EQ(Repository::lookup<Predicate<FluentTag>>(layer, atom.binding.get_relation()).name.view(), "at");
    EXPECT_EQ(Repository::lookup<ObjectSymbol>(layer, row[0]).name.view(), "box");
    EXPECT_EQ(Repository::lookup<ObjectSymbol>(layer, row[1]).name.view(), "top");
    EXPECT_EQ(message_of([&] { Repository::lookup_row<Predicate<FluentTag>>(layer, BindingIndex<Predicate<FluentTag>>(0, 77)); }),
              "Relation binding index not found in any repository layer.");
    // Here the relation number itself is out of range, so it has to be refused before it selects a
    // table, and not only the row within one.
    EXPECT_EQ(message_of([&] { layer->get_local_row(BindingIndex<Predicate<FluentTag>>(0xFFFFFFFF, 0)); }), "Relation binding index not found in local repository.");
}

// The lifted action belongs to the shared domain, so bindings of both tasks name the same
// relation. The row alone tells them apart, which keeps a binding of one task from silently
// reading a row of the other.
TEST(PlanningLayers, TasksOfOneDomainBindTheirActionsToSeparateRows)
{
    const auto domain = fp::PlanningDomain::from_text(domain_text);
    const auto first = fp::ground(fp::parse_task_text(domain, problem_text));
    const auto second = fp::ground(fp::parse_task_text(domain, problem_text));
    const auto actions_of = [](const fp::PlanningTask<GroundTag>& task)
    {
        std::vector<qel::planning::ActionView> actions;
        const auto& layer = *task.get_repository();
        for (const auto action : task.get_task().get_data().ground_actions)
            actions.emplace_back(layer, layer[action].binding);
        return actions;
    };
    const auto ours = actions_of(first);
    const auto theirs = actions_of(second);
    ASSERT_EQ(ours.size(), theirs.size());
    // With no actions the loop would check nothing and the test would still pass.
    ASSERT_FALSE(ours.empty());
    for (std::size_t i = 0; i < ours.size(); ++i)
    {
        const auto binding = ours[i].get_index();
        EXPECT_EQ(fp::to_string(ours[i]), fp::to_string(theirs[i]));
        EXPECT_EQ(binding.get_relation(), theirs[i].get_index().get_relation());
        EXPECT_NE(binding.get_row(), theirs[i].get_index().get_row());
        // A binding of the first task is looked up in the second task's layer, through the chain
        // and then locally. Both must throw instead of returning a row of the same text.
        EXPECT_EQ(message_of([&] { Repository::lookup_row<fp::Action<LiftedTag>>(&theirs[i].get_repository(), binding); }),
                  "Relation binding index not found in any repository layer.");
        EXPECT_EQ(message_of([&] { theirs[i].get_repository().get_local_row(binding); }), "Relation binding index not found in local repository.");
    }
}

TEST(PlanningLayers, StateRepositoriesHaveDistinctNumbersAndEvaluateTheGoal)
{
    const auto domain = fp::PlanningDomain::from_text(domain_text);
    const auto planning_task = fp::ground(fp::parse_task_text(domain, problem_text));
    auto task = std::make_shared<qel::planning::Task<GroundTag>>(planning_task);
    auto counter = std::make_shared<std::atomic<unsigned>>(0);
    // Both repositories get the same arguments, the counter included, and number their states
    // separately. Their initial states therefore share an index, and only the identifying members
    // show which repository a state belongs to.
    auto first = std::make_shared<qel::planning::StateRepository<GroundTag>>(0, task, false, counter);
    auto second = std::make_shared<qel::planning::StateRepository<GroundTag>>(0, task, false, counter);
    const auto a = first->get_or_create_initial_state();
    const auto b = second->get_or_create_initial_state();
    EXPECT_EQ(a.get_index(), b.get_index());
    EXPECT_NE(a.identifying_members(), b.identifying_members());
    // A state's get_repository gives the formalism layer of its task, not the state repository
    // that made it.
    EXPECT_EQ(a.get_repository().get(), planning_task.get_repository().get());
    const auto facts = a.get_fluent_facts();
    ASSERT_EQ(facts.size(), 2U);
    // One value per variable: (at box floor) holds, giving 1, and (at box top) does not, giving 0.
    EXPECT_EQ((std::vector<std::uint32_t> { facts[0], facts[1] }), (std::vector<std::uint32_t> { 1, 0 }));

    const auto goal = zub::View<zub::Index<fp::ConjunctiveCondition<GroundTag>>, Repository>(*planning_task.get_repository(), planning_task.get_task().get_data().goal);
    const auto& data = first->get_state_data(a.get_index());
    EXPECT_FALSE(qel::planning::is_dynamically_applicable(goal, qel::planning::StateContext<GroundTag> { *task, data, 0.0 }));
    // A copy, so that moving the box by hand leaves the state stored in the repository as it was.
    // Clearing atom 0 and setting atom 1 has the effect of putting box on top, without applying an
    // action.
    qel::planning::UnpackedState<GroundTag> moved = data;
    moved.fluent_atoms.reset(0);
    moved.fluent_atoms.set(1);
    EXPECT_TRUE(qel::planning::is_dynamically_applicable(goal, qel::planning::StateContext<GroundTag> { *task, moved, 0.0 }));
}

TEST(PlanningLayers, AxiomEvaluatorsOfBothKindsDeriveWhatStatesHold)
{
    // dark negates lit, so lit must be settled before dark is derived. With every lamp off, lit
    // fails and dark holds; one lit lamp reverses both.
    const auto domain = fp::PlanningDomain::from_text(R"((define (domain lamps)
      (:requirements :strips :typing :derived-predicates :negative-preconditions)
      (:types lamp)
      (:predicates (on ?l - lamp) (lit) (dark))
      (:derived (lit) (exists (?l - lamp) (on ?l)))
      (:derived (dark) (not (lit)))
      (:action switch :parameters (?l - lamp) :precondition (not (on ?l)) :effect (on ?l))))");
    const auto lifted = fp::parse_task_text(domain, "(define (problem two) (:domain lamps) (:objects a b - lamp) (:init) (:goal (lit)))");
    const auto ground = fp::ground(lifted);
    auto counter = std::make_shared<std::atomic<unsigned>>(0);
    auto context = std::make_shared<zub::ExecutionContext>();

    // Runs the same checks on either kind of task, taking the tag from the pointer's element type.
    // A failed ASSERT inside returns from this lambda only, so the other kind is still checked.
    const auto check = [&](auto task)
    {
        using T = typename decltype(task)::element_type;
        using Tag = std::conditional_t<std::is_same_v<T, qel::planning::Task<GroundTag>>, GroundTag, LiftedTag>;
        auto repository = std::make_shared<qel::planning::StateRepository<Tag>>(0, task, false, counter);
        const qel::planning::AxiomEvaluator<Tag> evaluator(0, task, context, counter);
        const auto start = repository->get_or_create_initial_state();
        // Evaluated on a copy, the axioms must give the derived atoms that the repository reports
        // for the same state.
        auto data = repository->get_state_data(start.get_index());
        evaluator.evaluate(data);
        EXPECT_EQ(data.derived_atoms, start.get_derived_atoms());
        EXPECT_FALSE(task->is_goal(start));
        const qel::planning::SuccessorGenerator<Tag> generator(0, task, context, counter);
        const auto actions = generator.get_applicable_actions(start);
        // Both lamps start off, so switch applies once for a and once for b.
        ASSERT_EQ(actions.size(), 2U);
        const auto [next, cost] = repository->get_or_create_successor_state(start, actions[0]);
        // The domain declares no action costs, so a step costs 1.
        EXPECT_EQ(cost, 1.0);
        // The goal is the derived atom lit, so this holds only if the axioms were evaluated for
        // the successor after (on a) was added.
        EXPECT_TRUE(task->is_goal(next));
        EXPECT_EQ(fp::to_string(actions[0]), "(switch a)");
        EXPECT_EQ(fp::to_string(std::pair { actions[1], fp::PlanFormatting {} }), "(switch b)");
    };
    check(std::make_shared<qel::planning::Task<GroundTag>>(ground));
    check(std::make_shared<qel::planning::Task<LiftedTag>>(lifted));
}

TEST(PlanningLayers, AxiomBodiesListTheirQuantifiedVariables)
{
    const auto domain = fp::PlanningDomain::from_text(R"((define (domain rooms)
      (:requirements :strips :derived-predicates)
      (:predicates (in ?x ?r) (occupied ?r))
      (:derived (occupied ?r) (exists (?x) (in ?x ?r)))))");
    const auto* layer = domain.get_repository().get();
    const auto& record = domain.get_domain().get_data();
    ASSERT_EQ(record.axioms.size(), 1U);
    const auto& axiom = layer->operator[](record.axioms[0]);
    // The axiom's list covers the head's ?r and then the quantified ?x, while the body's own list
    // holds ?x alone. Code that needs only the quantified variables can read them from the body.
    ASSERT_EQ(axiom.variables.size(), 2U);
    const auto& body = layer->operator[](axiom.body);
    ASSERT_EQ(body.variables.size(), 1U);
    EXPECT_EQ(layer->operator[](body.variables[0]).name.view(), "?x");
    EXPECT_EQ(layer->operator[](axiom.variables[0]).name.view(), "?r");
}
}
