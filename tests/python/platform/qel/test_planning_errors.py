"""Malformed PDDL raises ValueError that names the source, line and column."""

import json
import re

import duvur
import pytest

DOMAIN = """(define (domain d)
  (:requirements :strips :typing :negative-preconditions :derived-predicates)
  (:types block)
  (:predicates (on ?x - block ?y - block) (clear ?x - block) (p ?x - block) (q ?x - block))
  (:action a :parameters (?x - block) :precondition (clear ?x) :effect (not (clear ?x))))
"""

BAD_DOMAINS = [
    ("unbalanced open", "(define (domain d)\n  (:predicates (p)", 2, 3, "never closed"),
    ("unbalanced close", "(define (domain d)))", 1, 20, "unexpected ')'"),
    ("trailing text", "(define (domain d)) x", 1, 21, "after the closing parenthesis"),
    ("empty", "   ", 1, 4, "empty"),
    ("not a domain", "(domain d)", 1, 1, "define"),
    ("unknown requirement", "(define (domain d)\n (:requirements :strips :teleport))", 2, 25, "unknown requirement ':teleport'"),
    ("unknown section", "(define (domain d) (:axioms))", 1, 21, "unknown domain section ':axioms'"),
    ("undefined type", "(define (domain d) (:predicates (p ?x - crate)))", 1, 41, "undefined type 'crate'"),
    ("undefined parent type in constants", "(define (domain d) (:constants c - crate))", 1, 36, "undefined type 'crate'"),
    ("either of an undefined type", "(define (domain d) (:types a b) (:predicates (p ?x - (either a c))))", 1, 64, "undefined type 'c'"),
    (
        "undefined predicate",
        "(define (domain d) (:predicates (p))\n (:action a :parameters () :precondition (r) :effect (p)))",
        2,
        43,
        "undefined predicate 'r'",
    ),
    (
        "wrong arity",
        "(define (domain d) (:predicates (p ?x))\n (:action a :parameters (?x) :precondition (p ?x ?x) :effect (p ?x)))",
        2,
        44,
        "predicate 'p' takes 1 argument(s) but 2 were given",
    ),
    (
        "undefined variable",
        "(define (domain d) (:predicates (p ?x))\n (:action a :parameters (?x) :precondition (p ?y) :effect (p ?x)))",
        2,
        47,
        "undefined variable '?y'",
    ),
    (
        "undefined constant",
        "(define (domain d) (:predicates (p ?x))\n (:action a :parameters () :precondition (p c) :effect (p c)))",
        2,
        45,
        "undefined constant 'c'",
    ),
    (
        "unstratifiable axioms",
        "(define (domain d) (:predicates (p) (q))\n (:derived (p) (not (q)))\n (:derived (q) (not (p))))",
        2,
        2,
        "cannot be stratified",
    ),
    (
        "derived predicate changed by an effect",
        "(define (domain d) (:predicates (p) (q))\n (:derived (p) (q))\n (:action a :parameters () :effect (p)))",
        3,
        36,
        "derived predicate 'p' cannot be changed",
    ),
    (
        "contradicting type declarations",
        "(define (domain d)\n (:types a b - object c - a\n c - b))",
        3,
        2,
        "type 'c' is declared as a subtype of both 'a' and 'b'",
    ),
    (
        "operator arity",
        "(define (domain d) (:functions (f))\n (:action a :parameters () :precondition (> (/ (f) 1 2) 0) :effect (and)))",
        2,
        45,
        "operator '/' cannot take 3 argument(s)",
    ),
    ("duplicate predicate", "(define (domain d) (:predicates (p) (p)))", 1, 38, "declared twice"),
    ("type named like a predicate", "(define (domain d) (:types p) (:predicates (p ?x)))", 1, 45, "declared twice or clashes with a type"),
]


@pytest.mark.parametrize("text, line, column, message", [case[1:] for case in BAD_DOMAINS], ids=[case[0] for case in BAD_DOMAINS])
def test_bad_domains(text, line, column, message):
    with pytest.raises(ValueError) as error:
        duvur.PlanningDomain.from_text(text, "bad.pddl")
    assert str(error.value).startswith(f"bad.pddl:{line}:{column}: "), str(error.value)
    assert message in str(error.value)


BAD_PROBLEMS = [
    ("wrong domain", "(define (problem p) (:domain other) (:goal (and)))", 1, 21, "not for domain 'd'"),
    ("no goal", "(define (problem p) (:domain d))", 1, 1, "no ':goal'"),
    ("undefined object", "(define (problem p) (:domain d) (:init (clear b1)) (:goal (and)))", 1, 47, "undefined object 'b1'"),
    ("negated equality of numbers", "(define (problem p) (:domain d) (:goal (not (= (f) 1))))", 1, 49, "undefined function 'f'"),
    ("undefined goal variable", "(define (problem p) (:domain d) (:goal (exists (?b - block) (on ?b ?c))))", 1, 68, "undefined variable '?c'"),
    ("undefined type", "(define (problem p) (:domain d) (:objects b - crate) (:goal (and)))", 1, 47, "undefined type 'crate'"),
    ("duplicate object", "(define (problem p) (:domain d) (:objects b b - block) (:goal (and)))", 1, 45, "declared twice"),
    ("wrong arity", "(define (problem p) (:domain d) (:objects b - block) (:init (on b)) (:goal (and)))", 1, 61, "takes 2 argument(s) but 1"),
    ("undefined predicate", "(define (problem p) (:domain d) (:goal (r)))", 1, 41, "undefined predicate 'r'"),
    ("unbalanced", "(define (problem p) (:domain d)\n(:goal (and)", 2, 1, "never closed"),
]


@pytest.mark.parametrize("text, line, column, message", [case[1:] for case in BAD_PROBLEMS], ids=[case[0] for case in BAD_PROBLEMS])
def test_bad_problems(text, line, column, message):
    domain = duvur.PlanningDomain.from_text(DOMAIN)
    with pytest.raises(ValueError) as error:
        duvur.LiftedPlanningTask.from_text(domain, text, "bad-problem.pddl")
    assert str(error.value).startswith(f"bad-problem.pddl:{line}:{column}: "), str(error.value)
    assert message in str(error.value)


def test_deep_nesting_is_an_error_not_a_crash():
    text = "(define (domain d) (:predicates (p)) (:action a :parameters () :precondition " + "(and " * 100000 + "(p)" + ")" * 100000 + " :effect (p)))"
    # Deeply nested but well-formed: reading must not exhaust the native stack.
    with pytest.raises(ValueError, match="nested too deeply"):
        duvur.PlanningDomain.from_text(text)


# The child: reads a domain whose action nests one form DEPTH deep, or a problem whose goal does,
# on a thread of each stack size, and prints per case "read" or the ValueError's text.
NESTED_ON_SMALL_THREADS = """
import json, threading
import duvur

def nested(form, depth, leaf):
    return form * depth + leaf + ")" * depth

DOMAIN = ("(define (domain d) (:requirements :strips :negative-preconditions :disjunctive-preconditions :conditional-effects :numeric-fluents)"
          " (:predicates (p)) (:functions (f)) (:action a :parameters () :precondition {} :effect {}))")
READS = {
    "and": lambda depth: duvur.PlanningDomain.from_text(DOMAIN.format(nested("(and ", depth, "(p)"), "(p)")),
    "or": lambda depth: duvur.PlanningDomain.from_text(DOMAIN.format(nested("(or ", depth, "(p)"), "(p)")),
    "not": lambda depth: duvur.PlanningDomain.from_text(DOMAIN.format(nested("(not ", depth, "(p)"), "(p)")),
    "when": lambda depth: duvur.PlanningDomain.from_text(DOMAIN.format("(p)", nested("(when (p) ", depth, "(p)"))),
    "expression": lambda depth: duvur.PlanningDomain.from_text(DOMAIN.format("(> " + nested("(- ", depth, "(f)") + " 0)", "(p)")),
    "goal": lambda depth: duvur.LiftedPlanningTask.from_text(
        duvur.PlanningDomain.from_text(DOMAIN.format("(p)", "(p)")), "(define (problem q) (:domain d) (:goal " + nested("(or ", depth, "(p)") + "))"),
}

def attempt(form, depth):
    try:
        READS[form](depth)
        return "read"
    except ValueError as error:
        return str(error)

outcomes = []
for kib in (128, 256):
    threading.stack_size(kib * 1024)
    for form in READS:
        for depth in (300, 990):
            thread = threading.Thread(target=lambda: outcomes.append(attempt(form, depth)))
            thread.start()
            thread.join()
print(json.dumps(outcomes))
"""


def test_deep_nesting_on_a_small_thread_is_an_error_not_a_crash(run_python):
    # Conditions, effects and expressions are read level by level: on a thread of a small stack a
    # nesting that the stack left cannot hold is refused where it stands.
    result = run_python(NESTED_ON_SMALL_THREADS)
    assert result.returncode == 0, result.stderr[-2000:]
    outcomes = json.loads(result.stdout)
    assert len(outcomes) == 24
    for outcome in outcomes:
        assert outcome == "read" or re.fullmatch(r"<(domain|problem) text>:1:\d+: the text is nested too deeply for the stack of this thread", outcome), outcome


# The child: generates the ground and the lifted state space of a task whose one action reads and
# writes a numeric expression nested 300 and 990 deep, on threads of small stacks, and the ground
# one on the main thread. Prints per case the number of states reached or the error's type and text.
DEEP_EXPRESSION_ON_SMALL_THREADS = """
import json, threading
import duvur
from vurevoz import datasets

def task(depth):
    expression = "(- " * depth + "(f)" + ")" * depth
    domain = duvur.PlanningDomain.from_text(
        "(define (domain d) (:requirements :strips :numeric-fluents) (:predicates (p) (q)) (:functions (f))"
        f" (:action a :parameters () :precondition (and (p) (> {expression} -1000)) :effect (and (q) (increase (f) {expression}))))")
    return duvur.LiftedPlanningTask.from_text(domain, "(define (problem x) (:domain d) (:init (p) (= (f) 1)) (:goal (q)))")

def num_states(context_type, generate, search_task):
    context = context_type(search_task, duvur.ExecutionContext())
    return generate(context, datasets.StateGraphGenerationOptions()).graph.get_forward_graph().get_num_vertices()

CALLS = {
    "ground": lambda lifted: num_states(datasets.GroundTaskSearchContext, datasets.generate_ground_state_graph_result, duvur.GroundSearchTask(duvur.ground(lifted))),
    "lifted": lambda lifted: num_states(datasets.LiftedTaskSearchContext, datasets.generate_lifted_state_graph_result, duvur.LiftedSearchTask(lifted)),
}

def attempt(call, lifted):
    try:
        return CALLS[call](lifted)
    except Exception as error:
        return f"{type(error).__name__}: {error}"

outcomes = {}
for depth in (300, 990):
    lifted = task(depth)
    for kib in (128, 256):
        threading.stack_size(kib * 1024)
        for call in CALLS:
            thread = threading.Thread(target=lambda: outcomes.setdefault(f"{call} {depth} {kib}", attempt(call, lifted)))
            thread.start()
            thread.join()
    outcomes[f"main {depth}"] = CALLS["ground"](lifted)
print(json.dumps(outcomes))
"""


def test_deep_numeric_expressions_ground_and_expand_on_a_small_thread(run_python):
    # Grounding, the export of its records and successor generation walk a numeric expression
    # that the reader took at its deepest with lists of their own, so that a thread of a small
    # stack grounds and expands it as the main thread does.
    result = run_python(DEEP_EXPRESSION_ON_SMALL_THREADS)
    assert result.returncode == 0, result.stderr[-2000:]
    outcomes = json.loads(result.stdout)
    assert len(outcomes) == 10
    assert set(outcomes.values()) == {1025}, outcomes


def test_requirements_and_implicit_supertypes_are_accepted():
    domain = duvur.PlanningDomain.from_text(
        "(define (domain d) (:requirements :strips :typing :fluents) (:types truck car - vehicle) (:constants c1 - car) (:predicates (parked ?v - vehicle)))"
    )
    assert domain.name == "d"
    assert domain.get_constants() == ["c1"]


@pytest.mark.parametrize("domain_name", ["gripper", "features"])
def test_damaged_files_raise_value_error_or_parse(domain_name):
    # Every truncation and every dropped parenthesis either reads or is refused with a location.
    from planning_helpers import PDDL

    domain_text = (PDDL / domain_name / "domain.pddl").read_text()
    problem_text = (PDDL / domain_name / "p1.pddl").read_text()
    domain = duvur.PlanningDomain.from_text(domain_text)
    damaged = [domain_text[:cut] for cut in range(0, len(domain_text), 5)]
    damaged += [domain_text[:i] + domain_text[i + 1 :] for i, c in enumerate(domain_text) if c in "()"]
    for text in damaged:
        try:
            duvur.PlanningDomain.from_text(text)
        except ValueError as error:
            assert re.match(r"<domain text>:\d+:\d+: ", str(error)), str(error)
    for cut in range(0, len(problem_text), 3):
        try:
            duvur.LiftedPlanningTask.from_text(domain, problem_text[:cut] + ")" * 5)
        except ValueError as error:
            assert re.match(r"<problem text>:\d+:\d+: ", str(error)), str(error)
