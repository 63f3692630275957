"""The evaluation contexts of `kr.dl.base.semantics` and the lifetimes around `evaluate`."""

import gc

import dl_probes as probe
import duvur
import pytest
from evaluation_helpers import Evaluation, S, check_get_state
from planning_helpers import load
from vurevoz._vurevoz import datasets, kr


@pytest.mark.parametrize("kind", ["ground", "lifted"])
def test_contexts_take_a_state_of_their_own_kind(kind):
    evaluation, other = Evaluation("chain.pddl", kind), Evaluation("chain.pddl", "lifted" if kind == "ground" else "ground")
    Context = type(evaluation.context)
    assert Context is getattr(S, f"{kind.capitalize()}EvaluationContext")
    with pytest.raises(TypeError):
        Context(other.state, evaluation.builder, evaluation.denotations)
    with pytest.raises(TypeError):
        Context(evaluation.state, evaluation.denotations, evaluation.builder)
    with pytest.raises(TypeError):
        evaluation.parse("(c_top)").evaluate(None)
    context = Context(state=evaluation.state, builder=evaluation.builder, denotation_repository=evaluation.denotations)
    assert str(evaluation.parse("(c_top)").evaluate(context)) == "concept{0, 1, 2, 3}"


def test_get_state_returns_a_new_copy_that_keeps_the_context_alive():
    evaluation = Evaluation("chain.pddl")
    check_get_state(evaluation.context, evaluation.state)


def test_the_context_keeps_its_builder_and_denotation_repository_alive():
    evaluation = Evaluation("chain.pddl")
    domain = evaluation.task.get_planning_domain()
    context = S.GroundEvaluationContext(evaluation.state, S.Builder(), S.DenotationRepositoryFactory().create(domain))
    gc.collect()
    assert str(evaluation.parse('(r_atomic_state "on")').evaluate(context)) == "role{(0, 1), (1, 2), (2, 3)}"


def test_a_denotation_outlives_every_other_reference_to_its_context():
    evaluation = Evaluation("chain.pddl")
    domain = evaluation.task.get_planning_domain()

    def evaluate(text):
        context = S.GroundEvaluationContext(evaluation.state, S.Builder(), S.DenotationRepositoryFactory().create(domain))
        return evaluation.parse(text).evaluate(context)

    concept, role = evaluate('(c_not (c_atomic_state "clear"))'), evaluate('(r_inverse (r_atomic_state "edge"))')
    gc.collect()
    assert str(concept) == "concept{1, 2, 3}" and [item.get_name() for item in concept] == ["b", "c", "d"]
    assert str(role) == "role{(0, 2), (1, 0)}" and concept.get_index().value() == role.get_index().value() == 0


@pytest.mark.parametrize("kind", ["ground", "lifted"])
def test_a_task_context_serves_evaluation(kind):
    planning_task = load("evaluation", "chain.pddl")
    search_task = duvur.GroundSearchTask(duvur.ground(planning_task)) if kind == "ground" else duvur.LiftedSearchTask(planning_task)
    search_context = getattr(datasets, f"{kind.capitalize()}TaskSearchContext")(search_task, duvur.ExecutionContext())
    task_context = getattr(kr, f"{kind.capitalize()}TaskContext")(kr.DomainContext(search_task.get_planning_domain()), search_context)
    state = search_context.state_repository.get_initial_state()
    Context = getattr(S, f"{kind.capitalize()}EvaluationContext")
    context = Context(state, task_context.dl_builder, task_context.dl_denotation_repository)
    constructors = S.ConstructorRepositoryFactory().create(search_task.get_planning_domain())
    denotation = probe.parse_base('(c_some (r_atomic_state "on") (c_nominal "d"))', constructors).evaluate(context)
    assert str(denotation) == "concept{2}" and [item.get_name() for item in denotation] == ["c"]
    assert task_context.dl_denotation_repository.get_index() >= 2**63
