"""Planning tasks whose predicates and objects description-logic constructors name."""

import gc

import duvur
import pytest
from planning_helpers import load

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


def blocks_task():
    """Blocks world with an arm: objects a, b, c, predicates of arity 0 to 2 and a goal."""
    return load("blocks4ops", "p3.pddl")


def uns_repository(source=None):
    """A new Uns constructor repository over the blocks task's layer (or `source`:
    a planning domain, a ground or a lifted search task)."""
    if source is None:
        source = blocks_task().domain
    return kr.dl.uns.ConstructorRepositoryFactory().create(source)


def check_text_and_complexity(view, text, complexity, semantics):
    """`view` prints as `text` (str and repr) and measures `complexity` by its
    method and by the module function of `semantics`."""
    assert str(view) == text and repr(view) == text
    assert view.syntactic_complexity() == complexity
    assert semantics.syntactic_complexity(view) == complexity
    assert semantics.syntactic_complexity(constructor=view) == complexity


def check_category_data_class(data_class, index_class, other_index_class):
    """A category Data class: a record with a MAX index and an empty value that
    equals every other empty one whatever its index, unhashable, whose `index`
    reads in place, keeps the record alive and takes only `index_class`."""
    first, second = data_class(), data_class()
    assert first.index.is_max() and type(first.index) is index_class
    assert first == second and not first < second and not first > second and first <= second and first >= second
    assert not hasattr(first, "variant") and data_class.__hash__ is None
    with pytest.raises(TypeError):
        hash(first)
    with pytest.raises(TypeError):
        data_class(first)
    index = first.index
    first.index = index_class(7)
    assert index.value() == 7 and first.index.value() == 7
    assert first == second
    for wrong in (None, 7, other_index_class(7)):
        with pytest.raises(TypeError):
            first.index = wrong
    del first
    gc.collect()
    assert index.value() == 7
