"""The extended conditions and effects: condition and effect variants of `kr.ps.ext`, concrete
conditions and effects of `kr.ps.ext.dl`, their records, interning, texts and keep-alives."""

import gc
import sys

import pytest
from ext_policy_helpers import Features
from vurevoz._vurevoz import kr

X = kr.ps.ext
XD = X.dl

NOT_FOUND = "^Symbol index not found in local repository.$"
NO_VALUE = "^variant::apply: no value$"
MAX = 4294967295

# (kind, feature kind, keyword), conditions and effects each in their variant's alternative order
CONDITIONS = [
    ("PositiveBooleanCondition", "Boolean", "positive"),
    ("NegativeBooleanCondition", "Boolean", "negative"),
    ("EqualZeroNumericalCondition", "Numerical", "equal_zero"),
    ("GreaterZeroNumericalCondition", "Numerical", "greater_zero"),
]
EFFECTS = [
    ("PositiveBooleanEffect", "Boolean", "positive"),
    ("NegativeBooleanEffect", "Boolean", "negative"),
    ("UnchangedBooleanEffect", "Boolean", "unchanged"),
    ("IncreasesNumericalEffect", "Numerical", "increases"),
    ("DecreasesNumericalEffect", "Numerical", "decreases"),
    ("UnchangedNumericalEffect", "Numerical", "unchanged"),
]
KINDS = CONDITIONS + EFFECTS
FEATURE_KIND = {kind: feature_kind for kind, feature_kind, _ in KINDS}
KEYWORD = {kind: keyword for kind, _, keyword in KINDS}
EXPRESSIONS = {"Boolean": "(b_nonempty (c_top))", "Numerical": "(n_count (c_top))"}


def family_of(kind):
    return "Condition" if kind.endswith("Condition") else "Effect"


class Policies(Features):
    """Features, conditions and effects of one Ext policy repository."""

    def chain(self, kind, symbol):
        """The kind's view over a new feature named `symbol`, its concrete variant and its variant."""
        feature_kind = FEATURE_KIND[kind]
        view = self.kind_view(kind, self.feature(feature_kind, symbol, EXPRESSIONS[feature_kind]))
        return (view, *self.variants(view))


@pytest.fixture
def policies():
    return Policies()


def test_registration_order_and_distinct_classes():
    names = [name for name in vars(X) if not name.startswith("_")]
    start = names.index("ModuleSymbol") + 1
    assert names[start : start + 6] == [
        "ConditionVariantIndex",
        "ConditionVariantData",
        "ConditionVariant",
        "EffectVariantIndex",
        "EffectVariantData",
        "EffectVariant",
    ]
    dl_names = [name for name in vars(XD) if not name.startswith("_")]
    expected = []
    for family, kinds in (("Condition", CONDITIONS), ("Effect", EFFECTS)):
        stems = [f"Concrete{family}Variant"] + [kind for kind, _, _ in kinds]
        expected += [stem + "Index" for stem in stems] + [stem + "Data" for stem in stems] + stems
    assert dl_names[24 : 24 + len(expected)] == expected
    overloads = [signature[0].split("data: ")[1].split(")")[0].rsplit(".", 1)[1] for signature in X.Repository.get_or_create.__nb_signature__]
    assert overloads[2:4] == ["ConditionVariantData", "EffectVariantData"]
    assert overloads[-12:] == [name for name in expected if name.endswith("Data")]
    for name in expected + ["ConditionVariant", "EffectVariantData"]:
        module = X if name.startswith(("ConditionVariant", "EffectVariant")) else XD
        base = kr.ps.base if module is X else kr.ps.base.dl
        assert getattr(module, name) is not getattr(base, name)


def test_view_members_and_signatures():
    def members(cls):
        return [name for name in vars(cls) if not name.startswith("__") and name != "Fields"]

    for kind, _, _ in KINDS:
        assert members(getattr(XD, kind)) == ["get_index"]
    for cls in (XD.ConcreteConditionVariant, XD.ConcreteEffectVariant, X.ConditionVariant, X.EffectVariant):
        assert members(cls) == ["get_index", "get_variant"]
    names = [name for name in vars(X.ConditionVariant) if name != "Fields"]
    assert names[names.index("get_index") :] == [
        "get_index",
        "get_variant",
        "__str__",
        "__repr__",
        "__hash__",
        "__eq__",
        "__lt__",
        "__le__",
        "__gt__",
        "__ge__",
    ]
    effect_classes = ", ".join(f"vurevoz._vurevoz.kr.ps.ext.dl.{kind}" for kind, _, _ in EFFECTS)
    assert XD.ConcreteEffectVariant.get_variant.__nb_signature__[0][0] == f"def get_variant(self) -> {effect_classes.replace(', ', ' | ')}"
    assert X.ConditionVariant.get_variant.__nb_signature__[0][0] == "def get_variant(self) -> vurevoz._vurevoz.kr.ps.ext.dl.ConcreteConditionVariant"
    setter = XD.ConcreteConditionVariantData.variant.fset.__nb_signature__[0][0]
    assert setter == "def (self, arg: " + " | ".join(f"vurevoz._vurevoz.kr.ps.ext.dl.{kind}Index" for kind, _, _ in CONDITIONS) + ", /) -> None"
    assert XD.IncreasesNumericalEffectData.feature.fget.__nb_signature__[0][0] == "def (self) -> vurevoz._vurevoz.kr.ps.ext.dl.NumericalFeatureIndex"


@pytest.mark.parametrize("kind, feature_kind, keyword", KINDS)
def test_texts_through_every_level(policies, kind, feature_kind, keyword):
    symbol = "b" if feature_kind == "Boolean" else "n"
    view, concrete, variant = policies.chain(kind, symbol)
    text = f"({keyword} {symbol})"
    for printed in (view, concrete, variant):
        assert str(printed) == repr(printed) == text
    assert variant.get_variant() == concrete and concrete.get_variant() == view
    assert type(variant.get_variant()) is getattr(XD, f"Concrete{family_of(kind)}Variant") and type(concrete.get_variant()) is getattr(XD, kind)
    assert str(variant.get_variant().get_variant()) == text


@pytest.mark.parametrize(
    "symbol, text",
    [("", ""), ("a b (c)", '"a b (c)"'), ("twenty bytes long!!!", '"twenty bytes long!!!"'), ("é" * 300, "é" * 300), ("x" * 1000, "x" * 1000)],
)
def test_symbols_print_whole(policies, symbol, text):
    """Symbols print whole, quoted where no bare word holds them."""
    for kind in ("GreaterZeroNumericalCondition", "UnchangedBooleanEffect"):
        assert all(str(printed) == f"({KEYWORD[kind]} {text})" for printed in policies.chain(kind, symbol))


@pytest.mark.parametrize("kind, feature_kind, keyword", KINDS)
def test_fresh_data_and_feature_setters(kind, feature_kind, keyword):
    data = getattr(XD, f"{kind}Data")()
    assert data.index.is_max() and data.feature.is_max()
    assert type(data.index) is getattr(XD, f"{kind}Index") and type(data.feature) is getattr(XD, f"{feature_kind}FeatureIndex")
    other = "Numerical" if feature_kind == "Boolean" else "Boolean"
    data.feature = getattr(XD, f"{feature_kind}FeatureIndex")(3)
    for wrong in (getattr(XD, f"{other}FeatureIndex")(0), getattr(kr.ps.base.dl, f"{feature_kind}FeatureIndex")(0), None, 3):
        with pytest.raises(TypeError):
            data.feature = wrong
    assert data.feature.value() == 3
    first = getattr(XD, f"{kind}Data")()
    first.feature, first.index = data.feature, getattr(XD, f"{kind}Index")(9)
    assert first == data and not first < data and data <= first
    first.feature = getattr(XD, f"{feature_kind}FeatureIndex")(MAX)
    assert data < first and first > data
    with pytest.raises(TypeError):
        hash(data)


VARIANT_DATA = [
    (XD.ConcreteConditionVariantData, [getattr(XD, f"{kind}Index") for kind, _, _ in CONDITIONS]),
    (XD.ConcreteEffectVariantData, [getattr(XD, f"{kind}Index") for kind, _, _ in EFFECTS]),
    (X.ConditionVariantData, [XD.ConcreteConditionVariantIndex]),
    (X.EffectVariantData, [XD.ConcreteEffectVariantIndex]),
]


@pytest.mark.parametrize("Data, alternatives", VARIANT_DATA)
def test_variant_setters_read_back_every_alternative(Data, alternatives):
    data = Data()
    assert data.index.is_max() and data.variant is None
    for alternative in alternatives:
        for value in (0, 7, MAX):
            data.variant = alternative(value)
            assert type(data.variant) is alternative and data.variant.value() == value
    held = data.variant
    foreign = XD.ConcreteEffectVariantIndex(1) if alternatives[0] is not XD.ConcreteEffectVariantIndex else XD.ConcreteConditionVariantIndex(1)
    base = getattr(kr.ps.base.dl, alternatives[0].__name__)(1)
    for wrong in (None, 3, foreign, base, XD.BooleanFeatureIndex(1)):
        with pytest.raises(TypeError):
            data.variant = wrong
    assert data.variant == alternatives[-1](MAX) and held.value() == MAX
    with pytest.raises(TypeError):
        hash(data)


@pytest.mark.parametrize("Data, alternatives", VARIANT_DATA)
def test_variant_data_order(Data, alternatives):
    def holding(alternative=None, value=0, index=None):
        data = Data()
        if alternative is not None:
            data.variant = alternative(value)
        if index is not None:
            data.index = type(data.index)(index)
        return data

    first, last = alternatives[0], alternatives[-1]
    if len(alternatives) > 1:
        assert holding(first, 5) < holding(alternatives[1], 0) and holding(alternatives[1], 0) > holding(first, 5)
    assert holding(last, 3) < holding(last, 10) < holding(last, MAX)
    assert holding() < holding(first, 0) and not holding(first, 0) <= holding()
    assert holding() == holding(index=4) and holding() != holding(first, 0)
    assert holding(last, 3) == holding(last, 3, index=8) and holding(last, 3) >= holding(last, 3)


@pytest.mark.parametrize("kind, feature_kind, keyword", KINDS)
def test_interning_ignores_the_index_and_writes_back_only_new_records(policies, kind, feature_kind, keyword):
    Data = getattr(XD, f"{kind}Data")
    first, second = Data(), Data()
    first.feature = second.feature = getattr(XD, f"{feature_kind}FeatureIndex")(2)
    second.index = getattr(XD, f"{kind}Index")(9)
    index = first.index
    a = policies.repository.get_or_create(first)
    b = policies.repository.get_or_create(data=second)
    assert a == b and hash(a) == hash(b) and type(a) is getattr(XD, kind)
    assert index.value() == 0 == a.get_index().value() and second.index.value() == 9


def test_kinds_on_one_feature_number_in_tables_of_their_own(policies):
    boolean, numerical = (policies.feature(kind, "x", EXPRESSIONS[kind]) for kind in ("Boolean", "Numerical"))
    views = [policies.kind_view(kind, boolean) for kind in ("PositiveBooleanCondition", "NegativeBooleanCondition", "UnchangedBooleanEffect")]
    views.append(policies.kind_view("UnchangedNumericalEffect", numerical))
    assert [view.get_index().value() for view in views] == [0, 0, 0, 0]
    assert [str(view) for view in views] == ["(positive x)", "(negative x)", "(unchanged x)", "(unchanged x)"]


@pytest.mark.parametrize("Data, alternatives", VARIANT_DATA)
def test_an_empty_variant_is_refused_and_stores_nothing(policies, Data, alternatives):
    empty = Data()
    with pytest.raises(RuntimeError, match=NO_VALUE):
        policies.repository.get_or_create(empty)
    assert empty.index.value() == 0 and empty.variant is None
    for value in (4, 5):
        held = Data()
        held.variant = alternatives[-1](value)
        assert policies.repository.get_or_create(held).get_index().value() == value - 4


def test_records_naming_no_stored_record_intern_compare_and_hash_but_do_not_print(policies):
    data = XD.PositiveBooleanConditionData()
    condition = policies.repository.get_or_create(data)
    assert condition == policies.repository.get_or_create(XD.PositiveBooleanConditionData()) and hash(condition) == hash(condition)
    effect = XD.DecreasesNumericalEffectData()
    effect.feature = XD.NumericalFeatureIndex(0)
    dangling = [condition, policies.repository.get_or_create(effect)]
    variant = X.EffectVariantData()
    variant.variant = XD.ConcreteEffectVariantIndex(9)
    dangling.append(policies.repository.get_or_create(variant))
    concrete = XD.ConcreteConditionVariantData()
    concrete.variant = XD.EqualZeroNumericalConditionIndex(3)
    dangling.append(policies.repository.get_or_create(concrete))
    for view in dangling:
        for text in (str, repr):
            with pytest.raises(IndexError, match=NOT_FOUND):
                text(view)
    assert type(dangling[2].get_variant()) is XD.ConcreteEffectVariant and dangling[2].get_variant().get_index().value() == 9
    with pytest.raises(IndexError, match=NOT_FOUND):
        dangling[2].get_variant().get_variant()


def test_views_of_one_index_in_two_repositories():
    factory = X.RepositoryFactory()
    first, second = Policies(factory), Policies(factory)
    for kind in ("NegativeBooleanCondition", "IncreasesNumericalEffect"):
        views = [policies.chain(kind, "s") for policies in (first, second)]
        for a, b in zip(*views):
            assert a != b and a.get_index() == b.get_index() and str(a) == str(b)
            assert a < b and not b < a and hash(a) != hash(b)


def test_get_variant_keeps_what_its_part_names(policies):
    _, concrete, condition = policies.chain("EqualZeroNumericalCondition", "n")
    _, _, effect = policies.chain("IncreasesNumericalEffect", "n")
    repository = policies.repository
    counts = sys.getrefcount(repository), sys.getrefcount(condition), sys.getrefcount(effect)
    held = [condition.get_variant()]
    assert (sys.getrefcount(repository), sys.getrefcount(condition)) == (counts[0] + 1, counts[1])
    held.append(effect.get_variant())
    assert (sys.getrefcount(repository), sys.getrefcount(effect)) == (counts[0] + 1, counts[2] + 1)
    del policies, repository, concrete, condition, effect
    gc.collect()
    assert [str(view) for view in held] == ["(equal_zero n)", "(increases n)"]
    assert str(held[0].get_variant()) == "(equal_zero n)"
