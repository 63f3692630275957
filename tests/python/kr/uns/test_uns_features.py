"""Uns boolean features of `kr.uns.dl`: interning, text, evaluation on Uns contexts and views.
What the feature templates do alike in every family is tested on the Base family's features."""

import pytest
from classifier_helpers import CARRY, FEW_FREE, UC, UD, US, S, UnsPolicyTask

NOT_FOUND = "^Symbol index not found in local repository.$"


@pytest.fixture
def gripper():
    return UnsPolicyTask()


def test_texts_of_a_feature_and_its_concrete_feature(gripper):
    feature = gripper.feature("p", CARRY)
    expected = f"(:boolean\n    (:symbol p)\n    (:expression {CARRY})\n)"
    assert str(feature) == repr(feature) == str(feature.get_variant()) == expected
    assert str(gripper.concrete("t", "(b_const true)")) == "(:boolean\n    (:symbol t)\n    (:expression (b_const true))\n)"


@pytest.mark.parametrize("kind", ["ground", "lifted"])
def test_values_on_the_initial_state(kind):
    gripper = UnsPolicyTask(kind)
    context = gripper.context()
    for symbol, text, value in [("p", CARRY, False), ("t", "(b_const true)", True), ("few", FEW_FREE, True)]:
        feature = gripper.feature(symbol, text)
        for view in (feature, feature.get_variant()):
            result = view.evaluate(context)
            assert result is value and view.evaluate(context=context) is value


def test_evaluate_takes_uns_contexts_only(gripper):
    feature = gripper.feature("p", CARRY)
    base_context = S.GroundEvaluationContext(gripper.initial, S.Builder(), S.DenotationRepositoryFactory().create(gripper.domain))
    for wrong in (base_context, gripper.initial, None):
        with pytest.raises(TypeError):
            feature.evaluate(wrong)
    assert "kr.dl.uns.semantics.GroundEvaluationContext" in UD.BooleanFeature.evaluate.__doc__
    doc = UD.ConcreteBooleanFeature.evaluate.__doc__
    assert doc.index("GroundEvaluationContext") < doc.index("LiftedEvaluationContext")


def test_interning(gripper):
    constructor = gripper.constructor(CARRY)
    first, second = UD.ConcreteBooleanFeatureData(), UD.ConcreteBooleanFeatureData()
    for data in (first, second):
        data.feature, data.symbol = constructor.get_index(), "p"
    a, b = gripper.repository.get_or_create(first), gripper.repository.get_or_create(data=second)
    assert a == b and hash(a) == hash(b) and second.index.is_max()
    renamed = UD.ConcreteBooleanFeatureData()
    renamed.feature, renamed.symbol = constructor.get_index(), "q"
    assert gripper.repository.get_or_create(renamed) != a
    handle = UD.BooleanFeatureData()
    assert handle.variant is None
    handle.variant = UD.ConcreteBooleanFeatureIndex(5)
    assert handle.variant.value() == 5 and type(handle.variant) is UD.ConcreteBooleanFeatureIndex
    feature = gripper.repository.get_or_create(handle)
    assert {a: 1, feature: 2}[feature] == 2 and feature != gripper.repository.get_or_create(first)
    assert type(feature) is UD.BooleanFeature and type(a) is UD.ConcreteBooleanFeature


def test_an_empty_feature_variant_is_refused(gripper):
    data = UD.BooleanFeatureData()
    with pytest.raises(RuntimeError, match="^variant::apply: no value$"):
        gripper.repository.get_or_create(data)
    assert data.index.value() == 0
    assert gripper.feature("p", CARRY).get_index().value() == 0


def test_a_default_concrete_feature_interns_and_fails_when_read(gripper):
    data = UD.ConcreteBooleanFeatureData()
    assert data.feature == UC.BooleanConstructorIndex() and data.feature.is_max()
    feature = gripper.repository.get_or_create(data)
    assert feature.get_symbol() == "" and feature.get_feature().get_index().is_max()
    for read in (str, lambda f: f.evaluate(gripper.context()), lambda f: f.syntactic_complexity()):
        with pytest.raises(IndexError, match=NOT_FOUND):
            read(feature)


@pytest.mark.parametrize("text, complexity", [(FEW_FREE, 4), (CARRY, 2), ("(b_const true)", 1)])
def test_expression_and_complexity(gripper, text, complexity):
    feature = gripper.feature("f", text)
    for view in (feature, feature.get_variant()):
        assert view.get_feature() == view.get_expression() == gripper.constructor(text)
        assert type(view.get_feature()) is US.Boolean
        assert view.syntactic_complexity() == view.get_feature().syntactic_complexity() == complexity
