"""State views, repositories, nodes and the Python classes of the planning library."""

import gc
import math

import duvur
import pytest
from planning_helpers import Search, load


@pytest.mark.parametrize("kind", ["ground", "lifted"])
def test_registered_states_are_numbered_densely(kind):
    search = Search(load("blocks4ops", "p3.pddl"), kind)
    count, _ = search.explore()
    for index in range(count):
        assert search.repository.get_registered_state(index).get_index() == index
    with pytest.raises(IndexError, match=f"state index {count} is not registered"):
        search.repository.get_registered_state(count)


def test_identifying_members_tell_repositories_apart():
    lifted = load("gripper", "p1.pddl")
    first, second = Search(lifted, "ground"), Search(lifted, "ground")
    a, b = first.initial(), second.initial()
    assert a.get_index() == b.get_index() == 0
    assert a.identifying_members() != b.identifying_members()
    assert a != b
    again = first.repository.get_registered_state(0)
    assert again == a and hash(again) == hash(a)
    assert a.identifying_members() == (0, a.identifying_members()[1])


def test_a_state_keeps_its_repository_and_task_alive():
    def make_state():
        search = Search(load("gripper", "p2.pddl"), "lifted")
        start = search.initial()
        return search.successors(start)["(move rooma roomb)"][0]

    state = make_state()
    gc.collect()
    assert sorted(state.get_fluent_atoms()) == ["(at ball1 rooma)", "(at ball2 rooma)", "(at-robby roomb)", "(free left)", "(free right)"]
    assert state.get_state_repository().get_state_count() > 1
    assert state.get_state_repository().get_task().get_planning_task().name == "gripper-2"


def test_objects_are_numbered_constants_first():
    task = load("gripper", "p2.pddl")
    assert task.get_objects() == ["left", "right", "rooma", "roomb", "ball1", "ball2"]
    assert task.domain.get_constants() == ["left", "right"]
    assert task.domain.name == "gripper"


def test_node_identity():
    search = Search(load("gripper", "p1.pddl"), "ground")
    start = search.initial()
    assert duvur.GroundNode(start, math.nan) == duvur.GroundNode(start, math.nan)
    assert duvur.GroundNode(start, -0.0) == duvur.GroundNode(start, 0.0)
    assert duvur.GroundNode(start, 1.0) != duvur.GroundNode(start, 2.0)


def test_successor_nodes_add_the_action_cost_to_the_metric():
    search = Search(load("features", "p1.pddl"), "lifted")
    nodes = search.generator.get_labeled_successor_nodes(duvur.LiftedNode(search.initial(), 10.0))
    assert {str(n.label): n.node.metric for n in nodes}["(switch-on l2)"] == 13.0


@pytest.mark.parametrize("kind", ["ground", "lifted"])
def test_action_costs_follow_the_metric(kind):
    search = Search(load("features", "p1.pddl"), kind)
    start = search.initial()
    costs = {str(action): search.task.get_action_cost(start, action) for action in search.generator.get_applicable_actions(start)}
    assert costs == {"(switch-on l1)": 2.0, "(switch-on l2)": 3.0, "(switch-on l3)": 1.0, "(charge)": 1.0, "(fill-reserve)": 1.0}
    other = Search(load("features", "p1.pddl"), kind)
    with pytest.raises(ValueError, match="another task"):
        other.task.get_action_cost(other.initial(), search.generator.get_applicable_actions(start)[0])


def test_ground_and_lifted_classes_do_not_mix():
    lifted = load("gripper", "p1.pddl")
    with pytest.raises(TypeError):
        duvur.GroundSearchTask(lifted)
    ground, lifted_search = Search(lifted, "ground"), Search(lifted, "lifted")
    with pytest.raises(TypeError):
        ground.generator.get_applicable_actions(lifted_search.initial())


@pytest.mark.parametrize("ask", [lambda search, state: search.generator.get_applicable_actions(state), Search.successors], ids=["actions", "successors"])
def test_states_of_another_task_are_refused(ask):
    one, other = Search(load("gripper", "p1.pddl"), "lifted"), Search(load("gripper", "p1.pddl"), "lifted")
    with pytest.raises(ValueError, match="the state belongs to another task"):
        ask(one, other.initial())


def test_enumerations_are_plain_and_print_their_keyword():
    kinds = duvur.formalism
    for enum in (kinds.BooleanOperatorKind, kinds.ArithmeticOperatorKind, kinds.NumericEffectOperatorKind, kinds.OptimizationDirection, duvur.SearchStatus):
        assert not issubclass(enum, int)
    assert str(kinds.BooleanOperatorKind.NOT_EQUAL) == "!="
    assert str(kinds.NumericEffectOperatorKind.SCALE_DOWN) == "scale-down"
    assert str(kinds.OptimizationDirection.MAXIMIZE) == "maximize"


def test_actions_keep_their_task_alive():
    def actions():
        search = Search(load("gripper", "p1.pddl"), "lifted")
        return search.generator.get_applicable_actions(search.initial())

    listed = actions()
    gc.collect()
    assert sorted(map(str, listed))[0] == "(move rooma rooma)"
    assert listed[0].get_object_names() == ["rooma", "rooma"]


@pytest.mark.parametrize("domain, problem", [("blocks4ops", "p3.pddl"), ("gripper", "p1.pddl"), ("features", "p1.pddl"), ("spanner", "p1.pddl")])
def test_ground_applicable_actions_are_exactly_those_that_apply(domain, problem):
    """No applicable action is skipped and none is listed that does not apply,
    in every reachable state, against every action applicable somewhere."""
    search = Search(load(domain, problem), "ground")
    count, _ = search.explore()
    states = [search.repository.get_registered_state(index) for index in range(count)]
    listed = [[str(action) for action in search.generator.get_applicable_actions(state)] for state in states]
    every = {str(action): action for state in states for action in search.generator.get_applicable_actions(state)}
    for state, texts in zip(states, listed):
        applying = []
        for text, action in every.items():
            try:
                search.task.get_action_cost(state, action)
            except ValueError:
                continue
            applying.append(text)
        assert sorted(applying) == sorted(texts)
