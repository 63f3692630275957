"""Evaluating every Base kind on the initial state of the four-block chain, ground and lifted alike.

Objects a, b, c, d are 0 to 3. Static: block {a, b, c, d}, link {(a, b), (b, a)}, edge {(a, b),
(c, a)}, between {(a, b, c), (d, c, b)}, sunny. Fluent: on {(a, b), (b, c), (c, d)}, clear {a},
held {}, not done. Derived: above = on, free {a}, not ready. Goal: on d a, not on a b, held c,
not clear b, free d, not above c d, not ready, block a, not link c d.
"""

import gc

import duvur
import pytest
from evaluation_helpers import Evaluation, atomic
from planning_helpers import PDDL

MAX = 4294967295
ALL = "concept{0, 1, 2, 3}"
DIAGONAL = "role{(0, 0), (1, 1), (2, 2), (3, 3)}"

CHAIN = [
    ("(c_bot)", "concept{}"),
    ("(c_top)", ALL),
    ('(c_atomic_state "block")', ALL),
    ('(c_atomic_state "block" false)', "concept{}"),
    ('(c_atomic_state "clear")', "concept{0}"),
    ('(c_atomic_state "clear" false)', "concept{1, 2, 3}"),
    # Fluent facts of value 0 (held is false everywhere) add nothing.
    ('(c_atomic_state "held")', "concept{}"),
    ('(c_atomic_state "held" false)', ALL),
    ('(c_atomic_state "free")', "concept{0}"),
    ('(c_atomic_goal "block" true)', "concept{0}"),
    ('(c_atomic_goal "block" false)', "concept{}"),
    ('(c_atomic_goal "held" true)', "concept{2}"),
    # Negative goal literals, not the complement of the positive ones.
    ('(c_atomic_goal "clear" false)', "concept{1}"),
    ('(c_atomic_goal "clear" true)', "concept{}"),
    ('(c_atomic_goal "free" true)', "concept{3}"),
    ('(c_atomic_goal "free" false)', "concept{}"),
    ('(c_and (c_atomic_state "clear" false) (c_atomic_goal "held" true))', "concept{2}"),
    ('(c_or (c_atomic_state "clear") (c_atomic_goal "free" true))', "concept{0, 3}"),
    ('(c_not (c_atomic_state "clear"))', "concept{1, 2, 3}"),
    ('(c_all (r_atomic_state "on") (c_atomic_state "block"))', ALL),
    ('(c_all (r_atomic_state "on") (c_not (c_nominal "d")))', "concept{0, 1, 3}"),
    ('(c_all (r_atomic_goal "link" true) (c_bot))', ALL),
    ('(c_some (r_atomic_state "on") (c_atomic_state "clear" false))', "concept{0, 1, 2}"),
    ('(c_some (r_atomic_state "on") (c_bot))', "concept{}"),
    ('(c_at_least 0 (r_atomic_state "on"))', ALL),
    ('(c_at_least 1 (r_atomic_state "on"))', "concept{0, 1, 2}"),
    ('(c_at_most 0 (r_atomic_state "on"))', "concept{3}"),
    ('(c_exactly 0 (r_atomic_state "on"))', "concept{3}"),
    ("(c_exactly 4 (r_universal))", ALL),
    ("(c_at_least 4294967295 (r_universal))", "concept{}"),
    ("(c_at_most 4294967295 (r_universal))", ALL),
    ('(c_at_least 1 (r_atomic_state "link") (c_atomic_state "clear"))', "concept{1}"),
    ('(c_at_most 0 (r_atomic_state "link") (c_atomic_state "clear"))', "concept{0, 2, 3}"),
    ('(c_exactly 1 (r_universal) (c_atomic_state "clear"))', ALL),
    ('(c_subset (r_atomic_state "on") (r_atomic_state "above"))', ALL),
    ('(c_subset (r_atomic_state "link") (r_atomic_state "edge"))', "concept{0, 2, 3}"),
    ('(c_same_as (r_atomic_state "link") (r_atomic_state "edge"))', "concept{0, 3}"),
    ('(c_same_as (r_atomic_state "edge") (r_atomic_state "edge"))', ALL),
    ('(c_fillers (r_atomic_state "on") "c")', "concept{1}"),
    ('(c_fillers (r_atomic_state "link") "a" "b")', "concept{}"),
    ('(c_fillers (r_universal) "a" "b" "a")', ALL),
    ('(c_fillers (r_atomic_state "on"))', ALL),
    ('(c_one_of "d" "b" "d")', "concept{1, 3}"),
    ("(c_one_of)", "concept{}"),
    ('(c_nominal "c")', "concept{2}"),
    ("(r_universal)", "role{" + ", ".join(f"({a}, {b})" for a in range(4) for b in range(4)) + "}"),
    ('(r_atomic_state "on")', "role{(0, 1), (1, 2), (2, 3)}"),
    ('(r_atomic_state "above")', "role{(0, 1), (1, 2), (2, 3)}"),
    ('(r_atomic_state "link" false)', "role{" + ", ".join(f"({a}, {b})" for a in range(4) for b in range(4) if (a, b) not in ((0, 1), (1, 0))) + "}"),
    ('(r_atomic_goal "on" true)', "role{(3, 0)}"),
    ('(r_atomic_goal "on" false)', "role{(0, 1)}"),
    ('(r_atomic_goal "above" false)', "role{(2, 3)}"),
    ('(r_atomic_goal "above" true)', "role{}"),
    ('(r_atomic_goal "link" false)', "role{(2, 3)}"),
    ('(r_and (r_atomic_state "link") (r_atomic_state "edge"))', "role{(0, 1)}"),
    ('(r_or (r_atomic_state "link") (r_atomic_state "edge"))', "role{(0, 1), (1, 0), (2, 0)}"),
    ("(r_complement (r_universal))", "role{}"),
    ('(r_inverse (r_atomic_state "on"))', "role{(1, 0), (2, 1), (3, 2)}"),
    ('(r_inverse (r_inverse (r_atomic_state "edge")))', "role{(0, 1), (2, 0)}"),
    ('(r_composition (r_atomic_state "on") (r_atomic_state "on"))', "role{(0, 2), (1, 3)}"),
    ('(r_composition (r_atomic_goal "link" true) (r_universal))', "role{}"),
    ('(r_transitive_closure (r_atomic_state "on"))', "role{(0, 1), (0, 2), (0, 3), (1, 2), (1, 3), (2, 3)}"),
    ('(r_reflexive_transitive_closure (r_atomic_state "on"))', "role{(0, 0), (0, 1), (0, 2), (0, 3), (1, 1), (1, 2), (1, 3), (2, 2), (2, 3), (3, 3)}"),
    ('(r_reflexive_transitive_closure (r_atomic_goal "link" true))', DIAGONAL),
    ('(r_transitive_closure (r_atomic_state "link"))', "role{(0, 0), (0, 1), (1, 0), (1, 1)}"),
    ('(r_restriction (r_atomic_state "on") (c_one_of "b" "d"))', "role{(0, 1), (2, 3)}"),
    ("(r_restriction (r_universal) (c_bot))", "role{}"),
    ("(r_identity (c_top))", DIAGONAL),
    ('(r_identity (c_atomic_state "clear"))', "role{(0, 0)}"),
    ('(b_atomic_state "sunny" true)', "true"),
    ('(b_atomic_state "sunny" false)', "false"),
    ('(b_atomic_state "done" true)', "false"),
    ('(b_atomic_state "done" false)', "true"),
    ('(b_atomic_state "ready" false)', "true"),
    ('(b_atomic_goal "ready" false)', "true"),
    ('(b_atomic_goal "ready" true)', "false"),
    ('(b_atomic_goal "done" true)', "false"),
    ("(b_nonempty (c_bot))", "false"),
    ('(b_nonempty (c_atomic_state "clear"))', "true"),
    ('(b_nonempty (r_atomic_goal "on" true))', "true"),
    ('(b_nonempty (r_atomic_goal "link" true))', "false"),
    ("(n_count (c_top))", "4"),
    ("(n_count (c_bot))", "0"),
    # A role counts pairs, not objects.
    ('(n_count (r_atomic_state "on"))', "3"),
    ("(n_count (r_universal))", "16"),
    ('(n_distance (c_nominal "a") (r_atomic_state "on") (c_nominal "c"))', "2"),
    ('(n_distance (c_nominal "a") (r_atomic_state "on") (c_one_of "c" "d"))', "2"),
    ('(n_distance (c_one_of "b" "c") (r_universal) (c_nominal "c"))', "0"),
    ("(n_distance (c_bot) (r_universal) (c_bot))", str(MAX)),
    ("(n_distance (c_bot) (r_universal) (c_top))", str(MAX)),
    ("(n_distance (c_top) (r_universal) (c_bot))", str(MAX)),
    ('(n_distance (c_nominal "a") (r_atomic_goal "link" true) (c_nominal "b"))', str(MAX)),
    ('(n_distance (c_nominal "d") (r_atomic_state "on") (c_nominal "a"))', str(MAX)),
]

# Atomic kinds over predicates of any arity: argument 0 of a ternary predicate, nothing from
# predicates without the arguments the kind reads.
ODD_ARITIES = [
    ("ConceptAtomicStateStatic", "between", True, "concept{0, 3}"),
    ("ConceptAtomicStateStatic", "sunny", True, "concept{}"),
    ("ConceptAtomicStateFluent", "on", True, "concept{0, 1, 2}"),
    ("ConceptAtomicGoalStatic", "link", False, "concept{2}"),
    ("ConceptAtomicGoalDerived", "above", False, "concept{2}"),
    ("ConceptAtomicGoalFluent", "on", True, "concept{3}"),
    ("RoleAtomicStateStatic", "between", True, "role{(0, 1), (3, 2)}"),
    ("RoleAtomicStateFluent", "clear", True, "role{}"),
    ("RoleAtomicStateStatic", "sunny", True, "role{}"),
    ("RoleAtomicGoalFluent", "held", True, "role{}"),
    ("RoleAtomicGoalDerived", "free", True, "role{}"),
    ("BooleanAtomicStateFluent", "on", True, "true"),
    ("BooleanAtomicStateDerived", "free", True, "true"),
    ("BooleanAtomicGoalStatic", "link", False, "true"),
    ("BooleanAtomicGoalStatic", "link", True, "false"),
    ("BooleanAtomicGoalFluent", "clear", False, "true"),
    ("BooleanAtomicGoalFluent", "clear", True, "false"),
]


@pytest.fixture(scope="module", params=["ground", "lifted"])
def chain(request):
    return Evaluation("chain.pddl", request.param)


@pytest.mark.parametrize(("text", "expected"), CHAIN)
def test_every_kind(chain, text, expected):
    assert chain.text(text) == expected


@pytest.mark.parametrize(("kind", "predicate", "polarity", "expected"), ODD_ARITIES)
def test_atomic_kinds_read_only_the_arguments_they_have(chain, kind, predicate, polarity, expected):
    assert str(atomic(chain, kind, predicate, polarity).evaluate(chain.context)) == expected


def test_atomic_goal_kinds_ignore_the_state():
    chain = Evaluation("chain.pddl")
    texts = ['(c_atomic_goal "clear" false)', '(r_atomic_goal "on" true)', '(b_atomic_goal "ready" false)']
    before = [chain.text(text) for text in texts]
    successor = Evaluation("chain.pddl")
    # The state after picking a from b: a held, b clear.
    generator = duvur.GroundSuccessorGenerator(successor.task, duvur.ExecutionContext())
    successors = generator.get_labeled_successor_nodes(duvur.GroundNode(successor.state, 0.0))
    node = next(labeled.node for labeled in successors if "pick" in str(labeled.label))
    context = type(successor.context)(node.state, successor.builder, successor.denotations)
    assert str(successor.parse('(c_atomic_state "held")').evaluate(context)) == "concept{0}"
    assert [str(successor.parse(text).evaluate(context)) for text in texts] == before


@pytest.mark.parametrize("kind", ["ground", "lifted"])
def test_one_builder_reads_the_goal_of_each_task(kind):
    """A builder serves states of tasks with other goals, in turn and after a task is gone: each
    evaluation reads the goal of its own state's task, as a fresh builder does."""
    domain = duvur.PlanningDomain.from_file(str(PDDL / "evaluation" / "domain.pddl"))
    texts = ['(c_atomic_goal "held" true)', '(b_atomic_goal "sunny" true)', '(b_atomic_goal "done" false)', '(r_atomic_goal "on" true)']
    expected = {problem: [Evaluation(problem, kind, domain=domain).text(text) for text in texts] for problem in ("chain.pddl", "negative_goal.pddl")}
    assert expected["chain.pddl"] != expected["negative_goal.pddl"]
    shared = Evaluation("chain.pddl", kind, domain=domain)
    for problem in ["negative_goal.pddl", "chain.pddl", "negative_goal.pddl", "negative_goal.pddl", "chain.pddl"]:
        other = Evaluation(problem, kind, domain=domain)
        context = type(other.context)(other.state, shared.builder, other.denotations)
        assert [str(shared.parse(text).evaluate(context)) for text in texts] == expected[problem]
        del other, context
        gc.collect()
