"""The evaluation contexts of `kr.dl.uns.semantics`, the `evaluate` entries of the category
views and the lifetimes around them."""

import gc

import dl_probes as probe
import pytest
from evaluation_helpers import Evaluation, check_get_state
from uns_evaluation_helpers import US, S, blocks

CATEGORY_SAMPLES = {"Concept": "(c_top)", "Role": "(r_universal)", "Boolean": "(b_const true)", "Numerical": "(n_const 3)"}


def test_contexts_close_the_semantics_module_and_evaluate_stands_before_syntactic_complexity():
    names = [name for name in vars(US) if not name.startswith("__")]
    assert names[-2:] == ["GroundEvaluationContext", "LiftedEvaluationContext"]
    for category in CATEGORY_SAMPLES:
        methods = list(vars(getattr(US, category)))
        assert methods.index("__hash__") < methods.index("evaluate") == methods.index("syntactic_complexity") - 1


@pytest.mark.parametrize("kind", ["ground", "lifted"])
def test_contexts_take_a_state_of_their_kind_and_the_base_builder_and_repository(kind):
    evaluation, other = blocks(kind), blocks("lifted" if kind == "ground" else "ground")
    Context = getattr(US, f"{kind.capitalize()}EvaluationContext")
    assert type(evaluation.context) is Context and Context is not getattr(S, f"{kind.capitalize()}EvaluationContext")
    with pytest.raises(TypeError):
        Context(other.state, evaluation.builder, evaluation.denotations)
    with pytest.raises(TypeError):
        Context(evaluation.state, evaluation.denotations, evaluation.builder)
    with pytest.raises(TypeError):
        Context(evaluation.state, S.DenotationCaches(), evaluation.denotations)
    context = Context(state=evaluation.state, builder=evaluation.builder, denotation_repository=evaluation.denotations)
    assert evaluation.text("(c_top)", context) == "concept{0, 1, 2, 3}"


def test_signatures():
    assert US.GroundEvaluationContext.__init__.__doc__.startswith(
        "__init__(self, state: duvur._duvur.GroundState, builder: vurevoz._vurevoz.kr.dl.base.semantics.Builder, "
        "denotation_repository: vurevoz._vurevoz.kr.dl.base.semantics.DenotationRepository) -> None"
    )
    assert US.LiftedEvaluationContext.get_state.__doc__.startswith("get_state(self) -> duvur._duvur.LiftedState")
    doc = US.Boolean.evaluate.__doc__
    assert doc.startswith(
        "evaluate(self, context: vurevoz._vurevoz.kr.dl.uns.semantics.GroundEvaluationContext) -> vurevoz._vurevoz.kr.dl.base.semantics.BooleanDenotation"
    )
    assert "evaluate(self, context: vurevoz._vurevoz.kr.dl.uns.semantics.LiftedEvaluationContext)" in doc


def test_families_do_not_share_contexts():
    uns, base = blocks(), Evaluation("chain.pddl")
    with pytest.raises(TypeError):
        uns.parse("(c_top)").evaluate(base.context)
    with pytest.raises(TypeError):
        base.parse("(c_top)").evaluate(uns.context)


def test_get_state_returns_a_new_copy_that_keeps_the_context_alive():
    evaluation = blocks()
    check_get_state(evaluation.context, evaluation.state)


def test_the_context_keeps_its_builder_and_denotation_repository_alive():
    evaluation = blocks()
    context = US.GroundEvaluationContext(evaluation.state, S.Builder(), S.DenotationRepositoryFactory().create(evaluation.task.get_planning_domain()))
    gc.collect()
    assert evaluation.text('(n_count (r_atomic_goal "on" true))', context) == "3"


@pytest.mark.parametrize("category", list(CATEGORY_SAMPLES))
def test_a_denotation_keeps_its_context_alive(category):
    evaluation = blocks()
    domain = evaluation.task.get_planning_domain()
    view = evaluation.parse(CATEGORY_SAMPLES[category])
    denotation = view.evaluate(US.GroundEvaluationContext(evaluation.state, S.Builder(), S.DenotationRepositoryFactory().create(domain)))
    gc.collect()
    assert type(denotation) is getattr(S, f"{category}Denotation")
    expected = {"Concept": "concept{0, 1, 2, 3}", "Role": "role{" + ", ".join(f"({a}, {b})" for a in range(4) for b in range(4)) + "}"}
    assert str(denotation) == expected.get(category, {"Boolean": "true", "Numerical": "3"}.get(category))
    assert denotation.get_index().value() == 0


def test_the_planning_objects_of_a_concept_denotation():
    evaluation = blocks()
    denotation = evaluation.evaluate('(c_some (r_atomic_goal "on" true) (c_nominal "a"))')
    assert str(denotation) == "concept{1}" and [item.get_name() for item in denotation] == ["b"]
    assert probe.parse_uns("(c_top)", evaluation.constructors).evaluate(evaluation.context) != denotation
