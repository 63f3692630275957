"""Derived predicates that depend on themselves: grounding reaches their
atoms through rounds of new facts, and a state derives them to the fixpoint."""

import duvur
import pytest
from planning_helpers import Search

# A chain n0 - n1 - n2 - n3 of gates; a node is reached from n0 through open
# gates. Opening and closing the three gates gives 8 states.
DOMAIN = """
(define (domain gates)
  (:requirements :strips :derived-predicates :negative-preconditions :existential-preconditions)
  (:predicates (link ?a ?b) (open ?n) (start ?n) (reached ?n))
  (:derived (reached ?n) (start ?n))
  (:derived (reached ?n) (and (open ?n) (exists (?m) (and (reached ?m) (link ?m ?n)))))
  (:action open-gate :parameters (?n) :precondition (and (not (open ?n)) (not (start ?n))) :effect (open ?n))
  (:action close-gate :parameters (?n) :precondition (and (open ?n) (reached ?n)) :effect (not (open ?n))))
"""
PROBLEM = """
(define (problem chain) (:domain gates)
  (:objects n0 n1 n2 n3)
  (:init (start n0) (link n0 n1) (link n1 n2) (link n2 n3))
  (:goal (reached n3)))
"""


@pytest.fixture(params=["ground", "lifted"])
def search(request):
    domain = duvur.PlanningDomain.from_text(DOMAIN)
    return Search(duvur.LiftedPlanningTask.from_text(domain, PROBLEM), request.param)


def test_reached_nodes_follow_the_open_gates(search):
    state = search.initial()
    assert state.get_derived_atoms() == ["(reached n0)"]
    for gate in ("n3", "n2", "n1"):
        state, _ = search.successors(state)[f"(open-gate {gate})"]
    assert sorted(state.get_derived_atoms()) == ["(reached n0)", "(reached n1)", "(reached n2)", "(reached n3)"]
    state, _ = search.successors(state)["(close-gate n2)"]
    assert sorted(state.get_derived_atoms()) == ["(reached n0)", "(reached n1)"]
    # n3 is open but cut off: it cannot be closed.
    assert sorted(search.successors(state)) == ["(close-gate n1)", "(open-gate n2)"]


def test_ground_and_lifted_spaces_agree():
    domain = duvur.PlanningDomain.from_text(DOMAIN)
    task = duvur.LiftedPlanningTask.from_text(domain, PROBLEM)
    ground = Search(task, "ground").explore()
    assert ground[0] == 8
    assert Search(task, "lifted").explore() == ground
