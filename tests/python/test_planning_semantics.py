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
