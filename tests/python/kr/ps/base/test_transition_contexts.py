"""The transition contexts of `kr.ps.base.dl`."""

import gc
import sys

import pytest
from policy_helpers import HOLDING, D, PolicyTask, S


@pytest.mark.parametrize("kind", ["ground", "lifted"])
def test_a_context_holds_copies_of_its_states(kind):
    task = PolicyTask(kind)
    s0 = task.initial
    t = next(iter(task.successors(s0).values()))
    context = task.transition(s0, t)
    assert type(context) is getattr(D, f"{kind.capitalize()}EvaluationContext")
    assert type(context) is not getattr(S, f"{kind.capitalize()}EvaluationContext")
    references = sys.getrefcount(context)
    first, second = context.get_source_state(), context.get_source_state()
    assert first is not second and first == second == s0 and context.get_target_state() == t
    assert sys.getrefcount(context) == references + 2
    same = type(context)(source_state=s0, target_state=s0, builder=task.builder, denotation_repository=task.denotations)
    assert same.get_source_state() == same.get_target_state() == s0


def test_a_context_keeps_its_builder_and_denotation_repository_alive():
    task = PolicyTask()
    feature = task.feature("Boolean", "holding", HOLDING)
    positive = task.kind_view("PositiveBooleanEffect", feature)
    t = next(state for action, state in task.successors(task.initial).items() if action.startswith("(pick"))
    context = D.GroundEvaluationContext(task.initial, t, S.Builder(), S.DenotationRepositoryFactory().create(task.domain))
    gc.collect()
    assert positive.is_compatible_with(context)


def test_contexts_refuse_arguments_of_other_classes():
    task, lifted = PolicyTask(), PolicyTask("lifted")
    s0 = task.initial
    with pytest.raises(TypeError):
        D.GroundEvaluationContext(lifted.initial, s0, task.builder, task.denotations)
    with pytest.raises(TypeError):
        D.GroundEvaluationContext(s0, s0, None, task.denotations)
    with pytest.raises(TypeError):
        D.LiftedEvaluationContext(s0, s0, task.builder, task.denotations)
    context = task.transition(s0, s0)
    assert [name for name in vars(type(context)) if not name.startswith("_")] == ["get_source_state", "get_target_state"]
