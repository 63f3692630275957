"""Planning tasks whose predicates and objects description-logic constructors name."""

import gc

import duvur
import pytest
from planning_helpers import load
from redozurarov.diagnostics import Diagnostic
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

# (text, category, syntactic complexity): every Base kind, each printed exactly
# as its text, in every family that has the Base kinds.
BASE_TEXTS = [
    ("(c_bot)", "Concept", 1),
    ("(c_top)", "Concept", 1),
    ('(c_atomic_state "cell")', "Concept", 1),
    ('(c_atomic_state "visited")', "Concept", 1),
    ('(c_atomic_state "reachable")', "Concept", 1),
    ('(c_atomic_goal "cell" true)', "Concept", 1),
    ('(c_atomic_goal "visited" false)', "Concept", 1),
    ('(c_atomic_goal "reachable" true)', "Concept", 1),
    ("(c_and (c_top) (c_at_least 2 (r_universal)))", "Concept", 4),
    ("(c_and (c_top) (c_not (c_bot)))", "Concept", 4),
    ("(c_and (c_top) (c_top))", "Concept", 3),
    ("(c_or (c_bot) (c_top))", "Concept", 3),
    ("(c_not (c_top))", "Concept", 2),
    ("(c_all (r_universal) (c_top))", "Concept", 3),
    ('(c_some (r_atomic_state "link") (c_atomic_state "cell"))', "Concept", 3),
    ("(c_at_least 0 (r_universal))", "Concept", 2),
    ("(c_at_most 3 (r_inverse (r_universal)))", "Concept", 3),
    ("(c_exactly 4294967295 (r_universal))", "Concept", 2),
    ("(c_at_least 1 (r_universal) (c_top))", "Concept", 3),
    ("(c_at_most 2 (r_universal) (c_bot))", "Concept", 3),
    ("(c_exactly 3 (r_universal) (c_not (c_bot)))", "Concept", 4),
    ('(c_subset (r_universal) (r_atomic_state "path"))', "Concept", 3),
    ("(c_same_as (r_universal) (r_universal))", "Concept", 3),
    ('(c_fillers (r_universal) "a" "home" "a")', "Concept", 2),
    ("(c_fillers (r_universal))", "Concept", 2),
    ('(c_one_of "b" "a")', "Concept", 1),
    ("(c_one_of)", "Concept", 1),
    ('(c_nominal "home")', "Concept", 1),
    ("(r_universal)", "Role", 1),
    ('(r_atomic_state "link")', "Role", 1),
    ('(r_atomic_state "path")', "Role", 1),
    ('(r_atomic_state "near")', "Role", 1),
    ('(r_atomic_goal "link" true)', "Role", 1),
    ('(r_atomic_goal "path" false)', "Role", 1),
    ('(r_atomic_goal "near" true)', "Role", 1),
    ("(r_and (r_universal) (r_universal))", "Role", 3),
    ('(r_or (r_atomic_state "link") (r_universal))', "Role", 3),
    ("(r_complement (r_universal))", "Role", 2),
    ("(r_inverse (r_universal))", "Role", 2),
    ("(r_composition (r_universal) (r_inverse (r_universal)))", "Role", 4),
    ('(r_transitive_closure (r_atomic_state "link"))', "Role", 2),
    ("(r_reflexive_transitive_closure (r_universal))", "Role", 2),
    ("(r_restriction (r_universal) (c_top))", "Role", 3),
    ("(r_identity (c_bot))", "Role", 2),
    ('(b_atomic_state "sunny" true)', "Boolean", 1),
    ('(b_atomic_state "done" false)', "Boolean", 1),
    ('(b_atomic_state "finished" true)', "Boolean", 1),
    ('(b_atomic_goal "sunny" false)', "Boolean", 1),
    ('(b_atomic_goal "done" true)', "Boolean", 1),
    ('(b_atomic_goal "finished" false)', "Boolean", 1),
    ('(b_nonempty (c_atomic_state "cell"))', "Boolean", 2),
    ("(b_nonempty (r_inverse (r_universal)))", "Boolean", 3),
    ("(n_count (c_top))", "Numerical", 2),
    ("(n_count (r_universal))", "Numerical", 2),
    ("(n_distance (c_top) (r_inverse (r_universal)) (c_bot))", "Numerical", 5),
]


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


def ext_repository(planning_domain=None):
    """A new Ext constructor repository over the task's layer (or `planning_domain`)."""
    if planning_domain is None:
        planning_domain = kinds_task().domain
    return kr.dl.ext.ConstructorRepositoryFactory().create(planning_domain)


def declare(repository, declaration, name, identifier=0):
    """Interns the declaration `declaration` ("ConceptRegister", "BooleanArgument", ...) of `kr.dl.ext`."""
    data = getattr(kr.dl.ext, f"{declaration}Data")()
    data.name = name
    data.identifier = getattr(kr.dl.ext, f"{declaration}Identifier")(identifier)
    return repository.get_or_create(data)


def assert_located_error(error, parse, text, repository):
    """`parse(text, repository)` raises `error`, a `kr.SemanticError` whose diagnostic has its message and a location."""
    with pytest.raises(error) as caught:
        parse(text, repository)
    assert isinstance(caught.value, kr.SemanticError)
    diagnostic = caught.value.diagnostic
    assert isinstance(diagnostic, Diagnostic) and diagnostic.message == str(caught.value)
    assert diagnostic.location is not None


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


def check_empty_category(view, semantics):
    """`view` names an interned category record that holds no kind: it prints
    "<invalid>" and has no complexity, by its method or the module function of `semantics`."""
    assert str(view) == repr(view) == "<invalid>"
    for measure in (view.syntactic_complexity, lambda: semantics.syntactic_complexity(view)):
        with pytest.raises(RuntimeError, match="^variant::apply: no value$"):
            measure()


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


def grammar_repository(planning_domain=None):
    """A new grammar repository over the task's layer (or `planning_domain`), and the domain view to parse grammars for it with."""
    if planning_domain is None:
        planning_domain = kinds_task().domain
    return kr.dl.base.grammar.ConstructorRepositoryFactory().create(planning_domain), planning_domain.get_domain()
