"""A planning task with predicates of every kind and arity that description-logic constructors name."""

import duvur

from vurevoz._vurevoz import kr

# Static, fluent and derived predicates of arity 1 (concepts), 2 (roles) and
# 0 (booleans); the constant `home` and the task objects `a` and `b`.
KINDS_DOMAIN = """
(define (domain kinds)
  (:requirements :strips :typing :derived-predicates)
  (:types place)
  (:constants home - place)
  (:predicates (cell ?p - place) (link ?p ?q - place) (sunny)
               (visited ?p - place) (path ?p ?q - place) (done)
               (reachable ?p - place) (near ?p ?q - place) (finished))
  (:derived (reachable ?p - place) (visited ?p))
  (:derived (near ?p ?q - place) (link ?p ?q))
  (:derived (finished) (done))
  (:action visit
    :parameters (?p ?q - place)
    :precondition (and (cell ?p) (link ?p ?q) (sunny))
    :effect (and (visited ?q) (path ?p ?q) (done))))
"""

KINDS_PROBLEM = """
(define (problem kinds-1)
  (:domain kinds)
  (:objects a b - place)
  (:init (cell a) (link a b) (sunny))
  (:goal (finished)))
"""


def kinds_domain():
    """The domain read alone: its layer holds the constants only."""
    return duvur.PlanningDomain.from_text(KINDS_DOMAIN)


def kinds_task():
    return duvur.LiftedPlanningTask.from_text(kinds_domain(), KINDS_PROBLEM)


def base_repository(planning_domain=None):
    """A new Base constructor repository over the task's layer (or `planning_domain`)."""
    if planning_domain is None:
        planning_domain = kinds_task().domain
    return kr.dl.base.semantics.ConstructorRepositoryFactory().create(planning_domain)


def view_hash(index, identity):
    """The hash of a view of record `index` in the repository of identity `identity`."""
    mask = 2**64 - 1

    def fold(seed, value):
        return (seed ^ ((value + 0x9E3779B9 + (seed << 6) + (seed >> 2)) & mask)) & mask

    return fold(0, fold(fold(2, fold(0, fold(1, index))), identity))
