"""Evaluation through `DenotationCaches`: what is looked up, evaluated, interned and remembered, and the lifetimes
around it."""

import gc
import sys

import dl_probes as probe
import duvur
import pytest
from evaluation_helpers import Evaluation, S
from planning_helpers import PDDL

CLEAR_FIRST, CLEAR_SECOND = "concept{0}", "concept{1}"


def chain_and_moved(kind="ground"):
    """The chain's initial state and its successor after a was picked up: one task, other atoms."""
    before = Evaluation("chain.pddl", kind)
    return before, before.successor("(pick a b)")


@pytest.fixture(params=["ground", "lifted"])
def states(request):
    """The chain before (`first`) and after a was picked up (`second`): the same four objects, other atoms."""
    return chain_and_moved(request.param)


def cached(evaluation, text, caches, context=None):
    return evaluation.parse(text).evaluate(context or evaluation.context, caches)


@pytest.mark.parametrize(
    ("text", "first", "second"),
    [
        ('(c_atomic_state "clear")', CLEAR_FIRST, CLEAR_SECOND),
        ('(r_atomic_state "on")', "role{(0, 1), (1, 2), (2, 3)}", "role{(1, 2), (2, 3)}"),
        ('(b_nonempty (c_atomic_state "held"))', "false", "true"),
        ('(n_count (r_atomic_state "on"))', "3", "2"),
    ],
)
def test_a_hit_answers_with_the_first_state_until_clear(states, text, first, second):
    before, after = states
    caches = S.DenotationCaches()
    constructor = before.parse(text)
    result = constructor.evaluate(before.context, caches)
    assert str(result) == first and type(result) is type(constructor.evaluate(before.context))
    # Another state and another denotation repository: the stored view comes back.
    again = constructor.evaluate(after.context, caches)
    assert again == result and str(again) == first
    caches.clear()
    assert str(constructor.evaluate(after.context, caches)) == second


def test_children_are_interned_before_their_parent():
    cached_run, plain_run = Evaluation("chain.pddl"), Evaluation("chain.pddl")
    result = cached(cached_run, "(c_and (c_top) (c_bot))", S.DenotationCaches())
    # Top first (index 0), Bot second (1): the result equals Bot and shares its index.
    assert result.get_index().value() == 1 and str(result) == "concept{}"
    assert cached_run.evaluate("(c_top)").get_index().value() == 0
    assert plain_run.evaluate("(c_and (c_top) (c_bot))").get_index().value() == 0


@pytest.mark.parametrize(
    ("parent", "child", "first", "second"),
    [
        # Childless constructors get entries of their own.
        ('(c_and (c_atomic_state "clear") (c_top))', '(c_atomic_state "clear")', CLEAR_FIRST, CLEAR_SECOND),
        ('(c_not (c_not (c_atomic_state "clear")))', '(c_not (c_atomic_state "clear"))', "concept{1, 2, 3}", "concept{0, 2, 3}"),
        # A concept with a role child fills the role map.
        ('(c_some (r_atomic_state "on") (c_top))', '(r_atomic_state "on")', "role{(0, 1), (1, 2), (2, 3)}", "role{(1, 2), (2, 3)}"),
        ('(n_distance (c_atomic_state "clear") (r_atomic_state "on") (c_nominal "d"))', '(r_atomic_state "on")', "role{(0, 1), (1, 2), (2, 3)}", None),
        ('(b_nonempty (r_atomic_state "on"))', '(r_atomic_state "on")', "role{(0, 1), (1, 2), (2, 3)}", None),
    ],
)
def test_every_child_at_any_depth_is_remembered(states, parent, child, first, second):
    before, after = states
    caches = S.DenotationCaches()
    cached(before, parent, caches)
    assert str(cached(before, child, caches, after.context)) == first
    if second is not None:
        assert str(cached(before, child, S.DenotationCaches(), after.context)) == second


def test_entries_are_keyed_by_constructor_index_and_repository():
    before, after = chain_and_moved()
    caches = S.DenotationCaches()
    text = '(c_atomic_state "clear")'
    first_view, second_view = before.parse(text), before.parse(text)
    assert first_view is not second_view
    first_view.evaluate(before.context, caches)
    assert str(second_view.evaluate(after.context, caches)) == CLEAR_FIRST
    # The same index in another constructor repository is another constructor.
    other = after.parse(text)
    assert other.get_index() == first_view.get_index()
    assert str(other.evaluate(after.context, caches)) == CLEAR_SECOND


def test_a_failing_parent_leaves_its_completed_children_remembered():
    before, after = chain_and_moved()
    union = S.ConceptUnionData()
    union.lhs = before.parse('(c_atomic_state "clear")').get_index()
    union.rhs = probe.empty_category(before.constructors, "concept").get_index()
    parent = probe.wrap(probe.intern(before.constructors, union))
    caches = S.DenotationCaches()
    for _ in range(2):  # the parent has no entry: it fails again
        with pytest.raises(RuntimeError, match="^variant::apply: no value$"):
            parent.evaluate(before.context, caches)
    assert str(cached(before, '(c_atomic_state "clear")', caches, after.context)) == CLEAR_FIRST


def test_caches_refuse_a_state_of_another_object_count_until_cleared():
    domain = duvur.PlanningDomain.from_file(str(PDDL / "evaluation" / "domain.pddl"))
    chain, wide = Evaluation("chain.pddl", domain=domain), Evaluation("objects32.pddl", domain=domain)
    caches = S.DenotationCaches()
    assert str(cached(chain, '(r_inverse (r_atomic_state "on"))', caches)) == "role{(1, 0), (2, 1), (3, 2)}"
    message = (
        r"^The denotation caches were filled on states of 4 objects, not 32: "
        r"call clear\(\) on them before evaluating on a state of another object count\.$"
    )
    for text in ['(r_inverse (r_atomic_state "on"))', "(c_top)", "(n_count (c_top))"]:
        with pytest.raises(ValueError, match=message):
            cached(chain, text, caches, wide.context)
    caches.clear()
    assert str(cached(chain, "(n_count (c_top))", caches, wide.context)) == "32"


def test_cached_evaluation_refuses_wrong_arguments(states):
    before, _ = states
    constructor = before.parse("(c_top)")
    for arguments in [(before.context, None), (None, S.DenotationCaches()), (S.DenotationCaches(), before.context)]:
        with pytest.raises(TypeError):
            constructor.evaluate(*arguments)


def test_the_caches_keep_constructor_and_context_alive_until_deleted():
    evaluation = Evaluation("chain.pddl")
    constructor, context = evaluation.parse("(c_top)"), evaluation.context
    counts = sys.getrefcount(constructor), sys.getrefcount(context)
    caches = S.DenotationCaches()
    result = constructor.evaluate(context, caches)
    constructor.evaluate(context, caches)  # registered once
    assert sys.getrefcount(constructor) == counts[0] + 1
    # The context: by the caches and by the result.
    assert sys.getrefcount(context) == counts[1] + 2
    caches.clear()
    assert sys.getrefcount(constructor) == counts[0] + 1
    del caches
    gc.collect()
    assert str(result) == "concept{0, 1, 2, 3}"
    del result
    gc.collect()
    assert (sys.getrefcount(constructor), sys.getrefcount(context)) == counts


def test_a_hit_outlives_the_caches_and_the_context_it_was_made_in():
    before, after = chain_and_moved()
    constructor = before.parse('(r_atomic_state "on")')
    caches = S.DenotationCaches()
    domain = before.task.get_planning_domain()
    # A context whose builder and denotation repository nothing else holds.
    first = type(before.context)(before.state, S.Builder(), S.DenotationRepositoryFactory().create(domain))
    constructor.evaluate(first, caches)
    del first
    hit = constructor.evaluate(after.context, caches)
    del caches
    gc.collect()
    assert str(hit) == "role{(0, 1), (1, 2), (2, 3)}" and len(list(hit)) == 3
