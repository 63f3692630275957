"""What actions do: conditional effects, negation, equality, derived predicates
over strata, numeric conditions and effects with undefined values, costs."""

import math

import pytest
from planning_helpers import Search, load


@pytest.fixture(params=["ground", "lifted"])
def search(request):
    return Search(load("features", "p1.pddl"), request.param)


def step(search, state, action):
    successors = search.successors(state)
    assert action in successors, sorted(successors)
    return successors[action]


def values(state):
    return dict(state.get_fluent_values())


def test_initial_state(search):
    start = search.initial()
    assert start.get_fluent_atoms() == []
    # Nothing is on: both rooms are dark (negation over the lower stratum).
    assert sorted(start.get_derived_atoms()) == ["(dark hall)", "(dark kitchen)", "(gloomy)"]
    assert values(start) == {"(level)": 0.0}
    # Undefined `reserve` and `spare`: their comparisons are false and an effect reading them makes `bump` inapplicable.
    assert sorted(search.successors(start)) == ["(charge)", "(fill-reserve)", "(switch-on l1)", "(switch-on l2)", "(switch-on l3)"]


@pytest.mark.parametrize(
    "actions, fluent_atoms, derived_atoms, cost",
    [
        # forall/when switches the linked lamp on as well; cost = (power l1)
        (["(switch-on l1)"], ["(on l1)", "(on l2)"], ["(dark kitchen)", "(gloomy)", "(lit hall)"], 2.0),
        # (linked l3 l3) but (not (= ?l ?m)) excludes the lamp itself
        (["(switch-on l3)"], ["(on l3)"], ["(dark hall)", "(gloomy)", "(lit kitchen)"], 1.0),
        # both rooms lit: nothing is gloomy any more
        (["(switch-on l1)", "(switch-on l3)"], ["(on l1)", "(on l2)", "(on l3)"], ["(lit hall)", "(lit kitchen)"], 1.0),
        # the universal conditional effect switches off every lamp of the room
        (["(switch-on l1)", "(blackout hall)"], [], ["(dark hall)", "(dark kitchen)", "(gloomy)"], 2.0),
        # a broken lamp no longer lights its room, but l1 still does
        (["(switch-on l1)", "(switch-on l3)", "(smash l2)"], ["(broken l2)", "(on l1)", "(on l2)", "(on l3)"], ["(lit hall)", "(lit kitchen)"], 5.0),
    ],
)
def test_effects_and_derived_atoms(search, actions, fluent_atoms, derived_atoms, cost):
    state = search.initial()
    for action in actions:
        state, last_cost = step(search, state, action)
    assert sorted(state.get_fluent_atoms()) == fluent_atoms
    assert sorted(state.get_derived_atoms()) == derived_atoms
    assert last_cost == cost


def test_smash_needs_no_gloom(search):
    state, _ = step(search, search.initial(), "(switch-on l1)")
    assert "(smash l1)" not in search.successors(state)
    state, _ = step(search, state, "(switch-on l3)")
    assert "(smash l1)" in search.successors(state)
    state, _ = step(search, state, "(smash l1)")
    assert "(lit hall)" in state.get_derived_atoms()
    state, _ = step(search, state, "(smash l2)")
    # both hall lamps broken: the hall is dark although they are on
    assert "(dark hall)" in state.get_derived_atoms()
    assert "(on l1)" in state.get_fluent_atoms()
    assert "(smash l3)" not in search.successors(state)


def test_numeric_operators(search):
    state = search.initial()
    trail = []
    for action in ["(charge)", "(double)", "(double)", "(halve)", "(drain)", "(reset)"]:
        state, _ = step(search, state, action)
        trail.append(values(state)["(level)"])
    assert trail == [1.0, 2.0, 4.0, 2.0, 1.0, 0.0]
    assert "(double)" not in search.successors(state)


def test_undefined_values_become_defined_by_assignment(search):
    state, _ = step(search, search.initial(), "(fill-reserve)")
    assert values(state)["(reserve)"] == 1.0
    assert "(use-reserve)" in search.successors(state)
    state, _ = step(search, state, "(use-reserve)")
    assert values(state)["(reserve)"] == 0.0
    assert "(use-reserve)" not in search.successors(state)
    assert "(bump)" not in search.successors(state)


def test_fill_reserve_is_blocked_by_not_equal(search):
    state = search.initial()
    for _ in range(3):
        state, _ = step(search, state, "(charge)")
    assert "(fill-reserve)" not in search.successors(state)


def test_goal(search):
    state = search.initial()
    assert not search.task.is_goal(state)
    for action in ["(switch-on l1)", "(switch-on l3)", "(charge)", "(charge)"]:
        state, _ = step(search, state, action)
    assert search.task.is_goal(state)
    assert not math.isnan(values(state)["(level)"])


QUANTIFIED_GOALS = [
    # some ball in room b
    ("(exists (?b - ball) (at ?b roomb))", ["(move rooma rooma)", "(pick ball1 rooma left)", "(move rooma roomb)", "(drop ball1 roomb left)"]),
    # either ball 2 held, or the robot in room b with the left gripper free
    ("(or (carry ball2 right) (and (at-robby roomb) (free left)))", ["(move rooma roomb)"]),
    ("(or (carry ball2 right) (and (at-robby roomb) (free left)))", ["(pick ball2 rooma right)"]),
    # every ball out of room a, and no ball held by the left gripper
    (
        "(and (forall (?b - ball) (not (at ?b rooma))) (not (exists (?b - ball) (carry ?b left))))",
        ["(pick ball1 rooma right)", "(pick ball2 rooma left)", "(move rooma roomb)", "(drop ball2 roomb left)"],
    ),
]


def two_ball_search(goal, kind):
    """A search of the given kind on gripper with two balls in room a, to the given goal."""
    import duvur
    from planning_helpers import PDDL

    domain = duvur.PlanningDomain.from_file(str(PDDL / "gripper" / "domain.pddl"))
    problem = f"""(define (problem quantified) (:domain gripper)
      (:objects rooma roomb - room ball1 ball2 - ball)
      (:init (at-robby rooma) (free left) (free right) (at ball1 rooma) (at ball2 rooma))
      (:goal {goal}))"""
    return Search(duvur.LiftedPlanningTask.from_text(domain, problem), kind)


@pytest.mark.parametrize("kind", ["ground", "lifted"])
@pytest.mark.parametrize("goal, plan", QUANTIFIED_GOALS)
def test_quantified_and_disjunctive_goals(kind, goal, plan):
    search = two_ball_search(goal, kind)
    state = search.initial()
    assert not search.task.is_goal(state)
    for action in plan:
        state, _ = step(search, state, action)
    assert search.task.is_goal(state)


@pytest.mark.parametrize("kind", ["ground", "lifted"])
@pytest.mark.parametrize("copies", [1, 3, 12])
def test_a_goal_that_repeats_its_literals_holds_where_each_holds(kind, copies):
    """Repeats are dropped from short and from long goals alike, and no other literal with them."""
    search = two_ball_search("(and " + " ".join(["(at ball2 roomb) (at ball1 roomb) (not (carry ball1 left))"] * copies) + ")", kind)
    ball1_delivered = ["(pick ball1 rooma left)", "(move rooma roomb)", "(drop ball1 roomb left)"]
    state = search.initial()
    for action in ball1_delivered + ["(move roomb rooma)", "(pick ball2 rooma right)", "(move rooma roomb)"]:
        assert not search.task.is_goal(state)
        state, _ = step(search, state, action)
    assert not search.task.is_goal(state)
    state, _ = step(search, state, "(drop ball2 roomb right)")
    assert search.task.is_goal(state)


QUANTIFIED_PRECONDITIONS = """(define (domain quantified)
  (:requirements :strips :typing :negative-preconditions :existential-preconditions :universal-effects)
  (:types block)
  (:predicates (on ?x - block ?y - block) (ontable ?x - block) (clear ?x - block) (handempty) (holding ?x - block)
               (covered ?x - block))
  (:action pick-up :parameters (?x - block)
    :precondition (and (clear ?x) (ontable ?x) (handempty))
    :effect (and (not (ontable ?x)) (not (clear ?x)) (not (handempty)) (holding ?x)))
  (:action put-down :parameters (?x - block)
    :precondition (holding ?x)
    :effect (and (not (holding ?x)) (clear ?x) (handempty) (ontable ?x)))
  (:action stack :parameters (?x - block ?y - block)
    :precondition (and (holding ?x) (clear ?y))
    :effect (and (not (holding ?x)) (not (clear ?y)) (clear ?x) (handempty) (on ?x ?y)))
  (:action unstack :parameters (?x - block ?y - block)
    :precondition (and (on ?x ?y) (clear ?x) (handempty))
    :effect (and (holding ?x) (clear ?y) (not (clear ?x)) (not (handempty)) (not (on ?x ?y))))
  (:action inspect :parameters (?x - block)
    :effect (and (when (exists (?y - block) (on ?y ?x)) (covered ?x))
                 (when (forall (?y - block) (not (on ?y ?x))) (not (covered ?x)))))
  (:action check-empty :parameters ()
    :precondition (forall (?x - block) (not (holding ?x))) :effect (and))
  (:action check-none-held :parameters ()
    :precondition (not (exists (?x - block) (holding ?x))) :effect (and))
  (:action check-single-tower :parameters (?base - block)
    :precondition (and (ontable ?base) (forall (?x - block) (imply (ontable ?x) (= ?x ?base)))) :effect (and))
  (:action check-top :parameters (?x - block)
    :precondition (not (exists (?y - block) (on ?y ?x))) :effect (and)))"""


@pytest.mark.parametrize("kind", ["ground", "lifted"])
def test_universal_and_negated_existential_preconditions(kind):
    import duvur
    from planning_helpers import PDDL

    domain = duvur.PlanningDomain.from_text(QUANTIFIED_PRECONDITIONS)
    problem = (PDDL / "blocks4ops" / "p3.pddl").read_text().replace("blocks4ops", "quantified")
    search = Search(duvur.LiftedPlanningTask.from_text(domain, problem), kind)
    count, _ = search.explore()
    # 22 block configurations, each with any set of blocks marked covered that inspection can reach
    assert count > 22
    for index in range(count):
        state = search.repository.get_registered_state(index)
        atoms = set(state.get_fluent_atoms())
        successors = search.successors(state)
        actions = set(successors)
        for b in "abc":
            inspected = set(successors[f"(inspect {b})"][0].get_fluent_atoms())
            assert (f"(covered {b})" in inspected) == any(f"(on {y} {b})" in atoms for y in "abc")
        assert ("(check-empty)" in actions) == ("(handempty)" in atoms)
        assert ("(check-none-held)" in actions) == ("(handempty)" in atoms)
        on_table = [b for b in "abc" if f"(ontable {b})" in atoms]
        assert {a for a in actions if a.startswith("(check-single-tower")} == ({f"(check-single-tower {on_table[0]})"} if len(on_table) == 1 else set())
        # a block is "top" when nothing is on it: clear, or held
        tops = {b for b in "abc" if f"(clear {b})" in atoms or f"(holding {b})" in atoms}
        assert {a for a in actions if a.startswith("(check-top")} == {f"(check-top {b})" for b in tops}
