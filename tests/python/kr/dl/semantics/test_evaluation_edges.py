"""Evaluation at the edges: tasks without objects, 32 and 33 objects, objects that are no objects
of the state's task, and constructors that hold no kind."""

import dl_probes as probe
import pytest
from evaluation_helpers import Evaluation, S, atomic

MAX = 4294967295

# Without objects every concept and role is empty.
EMPTY = [
    ("(c_top)", "concept{}"),
    ("(c_not (c_bot))", "concept{}"),
    ("(c_all (r_universal) (c_bot))", "concept{}"),
    ("(c_at_least 0 (r_universal))", "concept{}"),
    ('(c_atomic_state "clear" false)', "concept{}"),
    ('(c_atomic_goal "clear" false)', "concept{}"),
    ("(c_fillers (r_universal))", "concept{}"),
    ("(c_one_of)", "concept{}"),
    ("(r_universal)", "role{}"),
    ("(r_complement (r_universal))", "role{}"),
    ("(r_reflexive_transitive_closure (r_universal))", "role{}"),
    ("(r_identity (c_top))", "role{}"),
    ("(b_nonempty (c_top))", "false"),
    ('(b_atomic_state "sunny" true)', "true"),
    ("(n_count (r_universal))", "0"),
    ("(n_distance (c_top) (r_universal) (c_top))", str(MAX)),
]


@pytest.mark.parametrize("kind", ["ground", "lifted"])
def test_a_task_without_objects_gives_empty_denotations(kind):
    evaluation = Evaluation("empty.pddl", kind)
    assert [evaluation.text(text) for text, _ in EMPTY] == [expected for _, expected in EMPTY]
    indices = {evaluation.evaluate(text).get_index().value() for text, _ in EMPTY[:8]}
    assert indices == {0}
    assert str(atomic(evaluation, "ConceptAtomicStateStatic", "block", False).evaluate(evaluation.context)) == "concept{}"


@pytest.mark.parametrize("count", [32, 33])
def test_denotations_keep_exactly_n_bits(count):
    evaluation = Evaluation(f"objects{count}.pddl")
    everything = "concept{" + ", ".join(map(str, range(count))) + "}"
    top = evaluation.evaluate("(c_top)")
    assert str(top) == everything and len(list(top)) == count
    assert evaluation.evaluate("(c_not (c_bot))") == top
    assert evaluation.evaluate('(c_atomic_state "block")') == top
    assert evaluation.text('(c_not (c_atomic_state "clear"))') == "concept{" + ", ".join(map(str, range(count - 1))) + "}"
    assert evaluation.text('(c_atomic_state "clear")') == f"concept{{{count - 1}}}"
    assert evaluation.text("(n_count (r_complement (r_universal)))") == "0"
    assert evaluation.text("(n_count (r_universal))") == str(count * count)
    assert evaluation.text('(n_count (r_complement (r_atomic_state "on")))') == str(count * count - 1)
    assert evaluation.text('(n_distance (c_nominal "o0") (r_atomic_state "on") (c_atomic_state "clear"))') == "1"
    last = list(evaluation.evaluate(f'(r_identity (c_nominal "o{count - 1}"))'))
    assert [(a.get_index(), b.get_index()) for a, b in last] == [(count - 1, count - 1)]


@pytest.mark.parametrize("category", ["concept", "role", "boolean", "numerical"])
def test_a_constructor_without_kind_raises_and_interns_nothing(category):
    evaluation = Evaluation("chain.pddl")
    empty = probe.empty_category(evaluation.constructors, category)
    with pytest.raises(RuntimeError, match="^variant::apply: no value$"):
        empty.evaluate(evaluation.context)
    sample = {"concept": "(c_top)", "role": "(r_universal)", "boolean": "(b_nonempty (c_top))", "numerical": "(n_count (c_top))"}[category]
    assert evaluation.evaluate(sample).get_index().value() == 0


def test_an_empty_child_raises_and_the_builder_serves_on():
    evaluation = Evaluation("chain.pddl")
    negation = S.ConceptNegationData()
    negation.arg = probe.empty_category(evaluation.constructors, "concept").get_index()
    nested = probe.wrap(probe.intern(evaluation.constructors, negation))
    outer = probe.wrap(probe.intern(evaluation.constructors, _union(evaluation, nested)))
    # A Nonempty or Count whose argument holds nothing.
    nonempty = probe.wrap(probe.intern(evaluation.constructors, S.BooleanNonemptyData()))
    count = probe.wrap(probe.intern(evaluation.constructors, S.NumericalCountData()))
    for constructor in (nested, outer, nonempty, count):
        with pytest.raises(RuntimeError, match="^variant::apply: no value$"):
            constructor.evaluate(evaluation.context)
    assert evaluation.text('(c_or (c_atomic_state "clear") (c_nominal "d"))') == "concept{0, 3}"


def _union(evaluation, rhs):
    union = S.ConceptUnionData()
    union.lhs = evaluation.parse("(c_top)").get_index()
    union.rhs = rhs.get_index()
    return union
