"""The extended features of `kr.ps.ext.dl`: classes, data, interning, views and text."""

import gc

import dl_probes as probe
import pytest
from ext_policy_helpers import Features
from vurevoz._vurevoz import kr

X = kr.ps.ext
XD = X.dl
E = kr.dl.ext

NOT_FOUND = "^Symbol index not found in local repository.$"

# (kind, keyword, constructor text, its complexity, expression view class)
KINDS = [
    ("Concept", "concept", "(c_top)", 1, E.semantics.Concept),
    ("Role", "role", "(r_inverse (r_universal))", 2, E.semantics.Role),
    ("Boolean", "boolean", "(b_nonempty (c_top))", 2, E.semantics.Boolean),
    ("Numerical", "numerical", "(n_count (c_top))", 2, E.semantics.Numerical),
]
NAMES = [kind for kind, *_ in KINDS]


@pytest.fixture
def features():
    return Features()


def test_the_classes_come_stage_by_stage_and_are_not_the_base_ones():
    stems = [f"{kind}Feature" for kind in NAMES] + [f"Concrete{kind}Feature" for kind in NAMES]
    names = [name for name in vars(XD) if not name.startswith("_")]
    assert names[:24] == [stem + "Index" for stem in stems] + [stem + "Data" for stem in stems] + stems
    assert XD.BooleanFeature is not kr.ps.base.dl.BooleanFeature
    overloads = [signature[0].split("data: ")[1].split(")")[0].rsplit(".", 1)[1] for signature in X.Repository.get_or_create.__nb_signature__]
    start = overloads.index("ConceptFeatureData")
    assert overloads[start : start + 8] == [stem + "Data" for stem in stems] and overloads[start + 8] == "ConcreteConditionVariantData"
    assert [name for name in vars(XD.ConceptFeature) if not name.startswith("__") and name != "Fields"] == [
        "get_index",
        "get_variant",
        "get_expression",
        "get_symbol",
        "syntactic_complexity",
    ]
    assert [name for name in vars(XD.ConcreteRoleFeature) if not name.startswith("__") and name != "Fields"] == [
        "get_index",
        "get_expression",
        "get_symbol",
        "syntactic_complexity",
    ]


@pytest.mark.parametrize("kind, keyword, text, complexity, expression_class", KINDS)
def test_views_of_a_feature_and_its_concrete_feature(features, kind, keyword, text, complexity, expression_class):
    feature = features.feature(kind, "c1", text)
    concrete = feature.get_variant()
    expected = f"(:{keyword}\n    (:symbol c1)\n    (:expression {text})\n)"
    assert str(feature) == repr(feature) == str(concrete) == repr(concrete) == expected
    assert type(concrete) is getattr(XD, f"Concrete{kind}Feature") and type(feature) is not type(concrete)
    assert feature.get_symbol() == concrete.get_symbol() == "c1"
    assert feature.syntactic_complexity() == concrete.syntactic_complexity() == complexity
    expression = feature.get_expression()
    assert type(expression) is expression_class and expression == concrete.get_expression() == probe.parse_ext(text, features.dl)
    assert type(concrete.get_index()) is getattr(XD, f"Concrete{kind}FeatureIndex")


@pytest.mark.parametrize(
    "symbol, text",
    [
        ("", ""),
        ("a b (c)", '"a b (c)"'),
        ("fifteen_bytes!!", "fifteen_bytes!!"),
        ("sixteen bytes!!!", '"sixteen bytes!!!"'),
        ("a_symbol_longer_than_sixteen_bytes", "a_symbol_longer_than_sixteen_bytes"),
    ],
)
def test_symbols_read_back_and_print_whole(features, symbol, text):
    """Symbols of every length read back whole and print whole, quoted where no bare word holds them."""
    data = XD.ConcreteConceptFeatureData()
    data.symbol = symbol
    assert data.symbol == symbol
    view = features.concrete("Concept", symbol, "(c_top)")
    assert view.get_symbol() == symbol and str(view).split("\n")[1] == f"    (:symbol {text})"


def test_data_defaults_and_order():
    fresh = XD.ConceptFeatureData()
    assert fresh.index.is_max() and fresh.variant is None
    held = XD.ConceptFeatureData()
    held.variant = XD.ConcreteConceptFeatureIndex(0)
    assert fresh == XD.ConceptFeatureData() and fresh < held and not held < fresh
    with pytest.raises(TypeError):
        held.variant = None
    with pytest.raises(TypeError):
        held.variant = XD.ConcreteRoleFeatureIndex(0)
    assert held.variant == XD.ConcreteConceptFeatureIndex(0)
    low, high = XD.RoleFeatureData(), XD.RoleFeatureData()
    low.variant, high.variant = XD.ConcreteRoleFeatureIndex(2), XD.ConcreteRoleFeatureIndex(10)
    assert low < high
    high.variant, high.index = XD.ConcreteRoleFeatureIndex(2), XD.RoleFeatureIndex(5)
    assert low == high and not low < high and not high < low
    concrete = XD.ConcreteNumericalFeatureData()
    assert concrete.index.is_max() and concrete.feature.is_max() and concrete.symbol == ""
    assert type(concrete.feature) is E.NumericalConstructorIndex
    with pytest.raises(TypeError):
        concrete.feature = E.BooleanConstructorIndex(0)
    for data_class in ("ConceptFeatureData", "ConcreteBooleanFeatureData"):
        with pytest.raises(TypeError):
            hash(getattr(XD, data_class)())
    assert repr(XD.ConcreteNumericalFeatureIndex(7)) == "ConcreteNumericalFeatureIndex(7)" and hash(XD.ConcreteNumericalFeatureIndex(7)) == 7


@pytest.mark.parametrize("lesser, greater", [("ab", "abc"), ("é", "a"), ("B", "a")])
def test_concrete_data_order_by_feature_then_signed_symbol_bytes(lesser, greater):
    def data(feature, symbol):
        record = XD.ConcreteConceptFeatureData()
        record.feature, record.symbol = E.ConceptConstructorIndex(feature), symbol
        return record

    assert data(0, lesser) < data(0, greater) and data(0, greater) > data(0, lesser)
    assert data(0, greater) < data(1, lesser)


def test_interning(features):
    constructor = probe.parse_ext("(c_top)", features.dl).get_index()
    first, second = XD.ConcreteConceptFeatureData(), XD.ConcreteConceptFeatureData()
    for data in (first, second):
        data.feature, data.symbol = constructor, "c"
    second.index = XD.ConcreteConceptFeatureIndex(9)
    views = [features.repository.get_or_create(first), features.repository.get_or_create(second)]
    assert views[0] == views[1] and hash(views[0]) == hash(views[1]) and first.index.value() == 0 and second.index.value() == 9
    assert features.concrete("Concept", "d", "(c_top)").get_index().value() == 1
    empty = XD.ConceptFeatureData()
    with pytest.raises(RuntimeError, match="^variant::apply: no value$"):
        features.repository.get_or_create(empty)
    held = XD.ConceptFeatureData()
    held.variant = views[0].get_index()
    assert features.repository.get_or_create(held).get_index().value() == 0


def test_views_keep_their_owners_alive(features):
    feature = features.feature("Boolean", "b", "(b_nonempty (c_top))")
    expression = feature.get_expression()
    del features
    gc.collect()
    assert str(expression) == "(b_nonempty (c_top))" and feature.get_symbol() == "b"


def test_a_dangling_expression_interns_and_fails_when_read(features):
    data = XD.ConcreteConceptFeatureData()
    data.symbol = "x"
    view = features.repository.get_or_create(data)
    assert view == view and hash(view) == hash(features.repository.get_or_create(data))
    for failing in (str, XD.ConcreteConceptFeature.syntactic_complexity):
        with pytest.raises(IndexError, match=NOT_FOUND):
            failing(view)


def test_views_of_one_index_in_two_repositories_differ():
    factory = X.RepositoryFactory()
    first, second = Features(factory), Features(factory)
    views = [repository.concrete("Concept", "c", "(c_top)") for repository in (first, second)]
    assert views[0] != views[1] and views[0].get_index() == views[1].get_index()
    assert views[0] < views[1] and hash(views[0]) != hash(views[1])
