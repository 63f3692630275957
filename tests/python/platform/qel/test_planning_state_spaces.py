"""Reachable state spaces of the fixture tasks, ground and lifted."""

import duvur
import pytest
from planning_helpers import PDDL, Search, load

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


def test_a_tower_of_five_blocks_without_an_arm():
    # The applicability tree of these actions takes atoms that a whole range
    # of actions shares out of their lists, which then must be ordered again.
    domain = duvur.PlanningDomain.from_file(str(PDDL / "blocks3ops" / "domain.pddl"))
    lifted = duvur.LiftedPlanningTask.from_text(
        domain,
        "(define (problem tower-5) (:domain blocks3ops) (:objects b1 b2 b3 b4 b5 - block)"
        " (:init (clear b1) (on b1 b2) (on b2 b3) (on b3 b4) (on b4 b5) (on-table b5))"
        " (:goal (and (on b5 b4) (on b4 b3) (on b3 b2) (on b2 b1))))",
    )
    ground_space = Search(lifted, "ground").explore()
    assert ground_space[0] == 501 and Search(lifted, "lifted").explore() == ground_space
