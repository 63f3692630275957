"""Reachable state spaces of the fixture tasks, ground and lifted."""

import pytest

from planning_helpers import Search, load

# Sizes follow from counting: gripper with n balls 2 * (2^n + n 2^n + n(n-1) 2^(n-2));
# blocks without an arm the ordered forests of n blocks (13, 73), with an arm
# those plus n times the forests of n-1 blocks held aside.
FIXTURES = [
    ("gripper", "p1.pddl", 8),
    ("gripper", "p2.pddl", 28),
    ("gripper", "p3.pddl", 88),
    ("blocks4ops", "p3.pddl", 22),
    ("blocks4ops", "p4.pddl", 125),
    ("blocks3ops", "p3.pddl", 13),
    ("blocks3ops", "p4.pddl", 73),
    ("spanner", "p1.pddl", 6),
    ("spanner", "p2.pddl", 51),
    ("delivery", "p1.pddl", 16),
    ("delivery", "p2.pddl", 96),
    ("features", "p1.pddl", None),
]


@pytest.mark.parametrize("domain, problem, expected_states", FIXTURES)
def test_ground_and_lifted_state_spaces_agree(domain, problem, expected_states):
    lifted = load(domain, problem)
    ground_states, ground_transitions = Search(lifted, "ground").explore()
    lifted_states, lifted_transitions = Search(lifted, "lifted").explore()
    if expected_states is not None:
        assert ground_states == expected_states
    assert lifted_states == ground_states
    assert lifted_transitions == ground_transitions


def test_lifted_search_before_grounding_gives_the_same_space():
    # The lifted search appends atoms to the task first; grounding afterwards
    # must still number them consistently.
    lifted = load("gripper", "p2.pddl")
    lifted_space = Search(lifted, "lifted").explore()
    ground_space = Search(lifted, "ground").explore()
    assert lifted_space == ground_space


def test_unit_costs_without_a_metric():
    _, transitions = Search(load("gripper", "p1.pddl"), "ground").explore()
    assert {cost for _, cost in transitions} == {1.0}
