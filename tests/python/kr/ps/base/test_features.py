"""Boolean and numerical features of `kr.ps.base.dl`: interning, order, text, evaluation and views."""

import gc
import sys

import pytest
from policy_helpers import FREE, HOLDING, D, P, PolicyTask, S

NOT_FOUND = "^Symbol index not found in local repository.$"

# (kind, symbol, constructor text, keyword, value on the initial state, complexity)
TWINS = [
    ("Boolean", "holding", HOLDING, "boolean", False, 2),
    ("Numerical", "free", FREE, "numerical", 2, 2),
]


@pytest.fixture
def gripper():
    return PolicyTask()


@pytest.mark.parametrize("kind, symbol, text, keyword, value, complexity", TWINS)
def test_text_of_a_feature_and_its_concrete_feature(gripper, kind, symbol, text, keyword, value, complexity):
    feature = gripper.feature(kind, symbol, text)
    expected = f"(:{keyword}\n    (:symbol {symbol})\n    (:expression {text})\n)"
    assert str(feature) == repr(feature) == str(feature.get_variant()) == expected
    assert str(gripper.concrete(kind, "", text)).split("\n")[1] == "    (:symbol )"


@pytest.mark.parametrize("kind", ["ground", "lifted"])
def test_values_on_the_initial_state(kind):
    gripper = PolicyTask(kind)
    context = gripper.state_context()
    values = {
        gripper.feature("Boolean", "holding", HOLDING): False,
        gripper.feature("Numerical", "free", FREE): 2,
        gripper.feature("Numerical", "far", '(n_distance (c_atomic_state "at-robby") (r_atomic_state "at") (c_bot))'): 4294967295,
        gripper.concrete("Numerical", "here", '(n_distance (c_atomic_state "at-robby") (r_atomic_state "at") (c_atomic_state "at-robby"))'): 0,
    }
    for feature, value in values.items():
        result = feature.evaluate(context)
        assert result == value and type(result) is type(value)
        assert feature.evaluate(context=context) == value


def test_evaluating_twice_interns_no_second_denotation(gripper):
    feature = gripper.feature("Numerical", "free", FREE)
    context = gripper.state_context()
    assert feature.evaluate(context) == feature.evaluate(context) == 2
    # The next new value takes the second record of the numerical denotations.
    other = gripper.constructor('(n_count (c_atomic_state "at-robby"))').evaluate(context)
    assert other.get_index().value() == 1


@pytest.mark.parametrize("kind", ["Boolean", "Numerical"])
def test_evaluate_takes_single_state_contexts_only(gripper, kind):
    feature = gripper.feature(kind, "f", HOLDING if kind == "Boolean" else FREE)
    for wrong in (gripper.initial, None, object(), gripper.repository):
        with pytest.raises(TypeError):
            feature.evaluate(wrong)
    lifted = PolicyTask("lifted")
    with pytest.raises(TypeError):
        feature.evaluate(lifted.initial)


@pytest.mark.parametrize("kind, symbol, text, keyword, value, complexity", TWINS)
def test_interning_concrete_features(gripper, kind, symbol, text, keyword, value, complexity):
    Data = getattr(D, f"Concrete{kind}FeatureData")
    constructor = gripper.constructor(text)
    first, second = Data(), Data()
    for data in (first, second):
        data.feature, data.symbol = constructor.get_index(), symbol
    index = first.index
    a, b = gripper.repository.get_or_create(first), gripper.repository.get_or_create(data=second)
    assert a == b and hash(a) == hash(b)
    assert index.value() == first.index.value() == a.get_index().value()
    assert second.index.is_max()
    other_symbol = Data()
    other_symbol.feature, other_symbol.symbol = constructor.get_index(), symbol + "'"
    other_constructor = Data()
    other_constructor.feature, other_constructor.symbol = type(constructor.get_index())(constructor.get_index().value() + 1), symbol
    assert len({a, gripper.repository.get_or_create(other_symbol), gripper.repository.get_or_create(other_constructor)}) == 3


@pytest.mark.parametrize("kind", ["Boolean", "Numerical"])
def test_feature_data_and_its_variant(gripper, kind):
    Data, Concrete = getattr(D, f"{kind}FeatureData"), getattr(D, f"Concrete{kind}FeatureIndex")
    data = Data()
    assert data.index.is_max() and data.variant is None and Data() == Data()
    data.variant = Concrete(7)
    assert data.variant == Concrete(7) and type(data.variant) is Concrete
    for wrong in (None, 7, getattr(D, f"{kind}FeatureIndex")(7)):
        with pytest.raises(TypeError):
            data.variant = wrong
    assert data.variant == Concrete(7)
    concrete = getattr(D, f"Concrete{kind}FeatureData")()
    assert concrete.index.is_max() and concrete.feature.is_max() and concrete.symbol == ""
    with pytest.raises(TypeError):
        concrete.symbol = b"bytes"


@pytest.mark.parametrize("kind", ["Boolean", "Numerical"])
def test_a_feature_without_variant_is_refused_and_stores_nothing(gripper, kind):
    data = getattr(D, f"{kind}FeatureData")()
    with pytest.raises(RuntimeError, match="^variant::apply: no value$"):
        gripper.repository.get_or_create(data)
    assert data.index.value() == 0
    text = HOLDING if kind == "Boolean" else FREE
    assert gripper.feature(kind, "f", text).get_index().value() == 0


def test_order_of_concrete_data():
    def data(feature, symbol):
        result = D.ConcreteBooleanFeatureData()
        result.feature, result.symbol = S.BooleanIndex(feature), symbol
        return result

    assert data(0, "ab") < data(0, "b") and data(0, "a") < data(0, "ab") and data(0, "é") < data(0, "a")
    assert data(0, "zz") < data(1, "a") and data(1, "a") > data(0, "é") and data(0, "a") >= data(0, "a")
    assert data(0, "a\x00b") != data(0, "a") and data(0, "a\x00b").symbol == "a\x00b"
    with pytest.raises(TypeError):
        hash(D.ConcreteNumericalFeatureData())


@pytest.mark.parametrize("kind", ["Boolean", "Numerical"])
def test_a_feature_naming_no_constructor_interns_and_fails_when_read(gripper, kind):
    data = getattr(D, f"Concrete{kind}FeatureData")()
    data.feature = getattr(S, f"{kind}Index")(4000)
    feature = gripper.repository.get_or_create(data)
    for read in (str, lambda f: f.evaluate(gripper.state_context()), lambda f: f.syntactic_complexity()):
        with pytest.raises(IndexError, match=NOT_FOUND):
            read(feature)
    assert feature.get_feature().get_index().value() == 4000


@pytest.mark.parametrize("kind, symbol, text, keyword, value, complexity", TWINS)
def test_views(gripper, kind, symbol, text, keyword, value, complexity):
    feature = gripper.feature(kind, symbol, text)
    constructor = gripper.constructor(text)
    for view in (feature, feature.get_variant()):
        assert view.get_feature() == view.get_expression() == constructor
        assert type(view.get_feature()) is getattr(S, kind)
        assert view.syntactic_complexity() == constructor.syntactic_complexity() == complexity
        assert view.get_symbol() == symbol
    G = 0x9E3779B9
    M = (1 << 64) - 1
    h = ((1 ^ ((feature.get_index().value() + G + 64) & M)) + G) & M
    s = 2 ^ ((h + G + (2 << 6) + (2 >> 2)) & M)
    s ^= (gripper.repository.get_index() + G + ((s << 6) & M) + (s >> 2)) & M
    assert hash(feature) == (s + G) & M


def test_results_outlive_every_other_reference_to_the_repository():
    gripper = PolicyTask()
    feature = gripper.feature("Boolean", "holding", HOLDING)
    variant, constructor = feature.get_variant(), feature.get_feature()
    references = sys.getrefcount(feature)
    expression = feature.get_expression()
    assert sys.getrefcount(feature) == references + 1
    del expression
    gripper.repository = gripper.dl = None
    del feature
    gc.collect()
    assert str(variant).startswith("(:boolean") and str(constructor) == HOLDING


def test_the_twelve_classes_in_order():
    names = [name for name in vars(D) if not name.startswith("_")]
    expected = []
    for kind in ("Boolean", "Numerical"):
        expected += [
            f"{kind}FeatureIndex",
            f"Concrete{kind}FeatureIndex",
            f"{kind}FeatureData",
            f"Concrete{kind}FeatureData",
            f"{kind}Feature",
            f"Concrete{kind}Feature",
        ]
    assert names[:12] == expected
    overloads = P.Repository.get_or_create.__doc__
    assert overloads.index("BooleanFeatureData") < overloads.index("ConcreteBooleanFeatureData") < overloads.index("NumericalFeatureData")
