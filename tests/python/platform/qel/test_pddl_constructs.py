"""Constructs of the competition domains: the :adl requirement, variables
written right after a name, 'either' types, types declared in two lists and
conditional effects whose condition is a disjunction. Each small task's state
space is counted by hand, and the lifted space equals the ground one."""

import duvur
import pytest
from planning_helpers import Search

# Three rooms r1 - r2 - r3 with doors one way only; moving uses a door either
# way and lights every neighbour of the room entered. Reachable: (r1, nothing
# lit), (r2, r1 r3 lit), then r1, r2 and r3 with every room lit: 5 states,
# 7 moves.
ROOMS_DOMAIN = """
(define (domain rooms)
  (:requirements :adl)
  (:types room)
  (:predicates (at?r - room) (door ?a ?b - room) (lit ?r - room))
  (:action move
    :parameters (?a ?b - room)
    :precondition (and (at?a) (or (door ?a ?b) (door ?b ?a)))
    :effect (and (not (at ?a)) (at ?b)
                 (forall (?c - room) (when (or (door ?b ?c) (door ?c ?b)) (lit ?c))))))
"""
ROOMS_PROBLEM = """
(define (problem three) (:domain rooms)
  (:objects r1 r2 r3 - room)
  (:init (at r1) (door r1 r2) (door r2 r3))
  (:goal (and (lit r1) (lit r3))))
"""

# 'area' is listed under 'object' and again under 'surface', as storage does;
# 'in' takes an area or a crate. Putting covers a1 and c1 but not the hoist in
# either place (4 atoms); marking covers the surfaces a1 and c1 (2 atoms):
# 2^6 states, 6 flips each: 384 transitions.
STORAGE_DOMAIN = """
(define (domain store)
  (:requirements :typing :negative-preconditions)
  (:types hoist surface place area - object
          area crate - surface)
  (:predicates (in ?x - (either area crate) ?p - place) (marked ?s - surface))
  (:action put
    :parameters (?x - (either area crate) ?p - place)
    :precondition (not (in ?x ?p))
    :effect (in ?x ?p))
  (:action take
    :parameters (?x - (either crate area) ?p - place)
    :precondition (in ?x ?p)
    :effect (not (in ?x ?p)))
  (:action mark
    :parameters (?s - surface)
    :precondition (not (marked ?s))
    :effect (marked ?s))
  (:action unmark
    :parameters (?s - surface)
    :precondition (marked ?s)
    :effect (not (marked ?s))))
"""
STORAGE_PROBLEM = """
(define (problem store-1) (:domain store)
  (:objects h1 - hoist a1 - area c1 - crate p1 p2 - place)
  (:init)
  (:goal (and (in a1 p1))))
"""

# The tick counts once when p or q holds, also when both do: before the tick
# the 4 values of p and q; after it, count 0 with the 4 values reached from
# neither, count 1 with the 3 that have p or q. 11 states; a tick that
# counted twice would add (p q done count=2).
TICK_DOMAIN = """
(define (domain tick)
  (:requirements :strips :negative-preconditions :conditional-effects :disjunctive-preconditions :numeric-fluents)
  (:predicates (p) (q) (done))
  (:functions (count))
  (:action set-p :parameters () :precondition (not (p)) :effect (p))
  (:action set-q :parameters () :precondition (not (q)) :effect (q))
  (:action tick :parameters () :precondition (and (not (done)) (>= (count) 0))
    :effect (and (done) (when (or (p) (q)) (increase (count) 1)))))
"""
TICK_PROBLEM = "(define (problem t) (:domain tick) (:init (= (count) 0)) (:goal (done)))"

CASES = [
    ("adl, joined variables, disjunctions", ROOMS_DOMAIN, ROOMS_PROBLEM, 5, 7),
    ("either types, a type in two lists", STORAGE_DOMAIN, STORAGE_PROBLEM, 64, 384),
    ("disjunctive effect condition", TICK_DOMAIN, TICK_PROBLEM, 11, 14),
]


def spaces(domain_text, problem_text):
    task = duvur.LiftedPlanningTask.from_text(duvur.PlanningDomain.from_text(domain_text), problem_text)
    return {kind: Search(task, kind) for kind in ("ground", "lifted")}


@pytest.mark.parametrize("domain, problem, num_states, num_transitions", [case[1:] for case in CASES], ids=[case[0] for case in CASES])
def test_state_spaces_by_hand(domain, problem, num_states, num_transitions):
    explored = {kind: search.explore() for kind, search in spaces(domain, problem).items()}
    states, transitions = explored["ground"]
    assert (states, sum(transitions.values())) == (num_states, num_transitions)
    assert explored["lifted"] == explored["ground"]


@pytest.mark.parametrize("kind", ["ground", "lifted"])
def test_a_disjunctive_effect_condition_fires_once(kind):
    search = spaces(TICK_DOMAIN, TICK_PROBLEM)[kind]
    state = search.initial()
    for action in ("(set-p)", "(set-q)", "(tick)"):
        state, _ = search.successors(state)[action]
    assert state.get_fluent_values() == [("(count)", 1.0)]


@pytest.mark.parametrize("kind", ["ground", "lifted"])
def test_either_parameters_take_the_members_types_only(kind):
    search = spaces(STORAGE_DOMAIN, STORAGE_PROBLEM)[kind]
    actions = set(search.successors(search.initial()))
    assert actions == {"(put a1 p1)", "(put a1 p2)", "(put c1 p1)", "(put c1 p2)", "(mark a1)", "(mark c1)"}


def test_adl_stands_for_its_requirements():
    # Quantified and disjunctive preconditions, equality and conditional
    # effects under :adl alone.
    domain = duvur.PlanningDomain.from_text(
        "(define (domain d) (:requirements :adl) (:predicates (p ?x) (q))"
        " (:action a :parameters (?x) :precondition (and (forall (?y) (imply (p ?y) (= ?y ?x))) (exists (?z) (p ?z)))"
        " :effect (when (not (q)) (q))))"
    )
    task = duvur.LiftedPlanningTask.from_text(domain, "(define (problem p) (:domain d) (:objects o1 o2) (:init (p o1)) (:goal (q)))")
    search = Search(task, "ground")
    assert set(search.successors(search.initial())) == {"(a o1)"}
