"""The seven module rule kinds and the rule variants of `kr.ps.ext`: classes, data, interning,
canonical form, views, body forms and keep-alives."""

import gc

import pytest
from ext_policy_helpers import Rules
from vurevoz._vurevoz import kr

X = kr.ps.ext
XD = X.dl
E = kr.dl.ext

NOT_FOUND = "^Symbol index not found in local repository.$"
NO_VALUE = "^variant::apply: no value$"
MAX = 4294967295

# (class stem, alternative of the rule variant = table position - 43, body keyword, kind fields)
KINDS = [
    ("ConceptLoadRule", 0, "load", ["feature", "reg"]),
    ("RoleLoadRule", 1, "load", ["feature", "reg"]),
    ("ConceptChooseRule", 5, "choose", ["feature", "reg"]),
    ("RoleChooseRule", 6, "choose", ["feature", "reg"]),
    ("SketchRule", 2, "sketch", []),
    ("DoRule", 3, "do", ["action_name", "arguments"]),
    ("CallRule", 4, "call", ["callee", "arguments"]),
]
STEMS = [stem for stem, *_ in KINDS]
TABLE_ORDER = sorted(STEMS, key=lambda stem: next(alternative for s, alternative, *_ in KINDS if s == stem))
KIND_GETTERS = {"feature": "get_feature", "reg": "get_register", "action_name": "get_action_name", "callee": "get_callee"}


def common_fields(stem):
    return ["source", "target", "conditions"] + ([] if stem == "CallRule" else ["effects"])


def view_getters(stem, fields):
    getters = {**KIND_GETTERS, "arguments": "get_call_arguments" if stem == "CallRule" else "get_action_arguments"}
    return [getters[field] for field in fields]


def data(stem, **fields):
    record = getattr(X, f"{stem}Data")()
    for name, value in fields.items():
        setattr(record, name, value)
    return record


def conditions(*values):
    return [X.ConditionVariantIndex(value) for value in values]


@pytest.fixture
def rules():
    return Rules()


def test_the_classes_follow_the_effect_variants_in_binding_order():
    names = [name for name in vars(X) if not name.startswith("_")]
    start = names.index("EffectVariant") + 1
    assert names[start : start + 24] == (
        [stem + "Index" for stem in STEMS] + [stem + "Data" for stem in STEMS] + STEMS + ["RuleVariantIndex", "RuleVariantData", "RuleVariant"]
    )
    overloads = [signature[0] for signature in X.Repository.get_or_create.__nb_signature__]
    data_classes = [overload.split("data: ")[1].split(")")[0].rsplit(".", 1)[1] for overload in overloads]
    start = data_classes.index("EffectVariantData") + 1
    assert data_classes[start : start + 8] == [stem + "Data" for stem in STEMS] + ["RuleVariantData"]
    assert overloads[start] == "def get_or_create(self, data: vurevoz._vurevoz.kr.ps.ext.ConceptLoadRuleData) -> vurevoz._vurevoz.kr.ps.ext.ConceptLoadRule"


@pytest.mark.parametrize("stem, alternative, keyword, kind_fields", KINDS)
def test_members_in_their_order(stem, alternative, keyword, kind_fields):
    comparisons = ["__hash__", "__eq__", "__lt__", "__le__", "__gt__", "__ge__"]
    members = [name for name in vars(getattr(X, f"{stem}Data")) if not name.startswith("_") or name in comparisons + ["__init__"]]
    assert members == ["__init__", "index"] + common_fields(stem) + comparisons + kind_fields
    assert getattr(X, f"{stem}Data").__hash__ is None
    view = [name for name in vars(getattr(X, stem)) if (not name.startswith("_") and name != "Fields") or name in comparisons + ["__str__", "__repr__"]]
    common = ["get_index"] + ["get_" + field for field in common_fields(stem)]
    assert view == common + ["__str__", "__repr__"] + comparisons + view_getters(stem, kind_fields)
    assert X.SketchRuleData.__dict__.keys().isdisjoint({"feature", "reg"}) and not hasattr(X.CallRuleData, "effects") and not hasattr(X.CallRule, "get_effects")


def test_signature_texts():
    prefix = "vurevoz._vurevoz.kr."
    features = " | ".join(f"{prefix}ps.ext.dl.{kind}FeatureIndex" for kind in ["Concept", "Role", "Boolean", "Numerical"])
    assert X.CallRuleData.arguments.fget.__doc__.splitlines()[0] == f"(self) -> list[{features}]"
    assert X.CallRuleData.arguments.fset.__doc__.splitlines()[0] == f"(self, arg: collections.abc.Sequence[{features}], /) -> None"
    assert X.ConceptLoadRuleData.reg.fget.__doc__.splitlines()[0] == f"(self) -> {prefix}dl.ext.ConceptRegisterIndex"
    assert X.DoRuleData.action_name.fset.__doc__.splitlines()[0] == "(self, arg: str, /) -> None"
    assert X.CallRule.get_call_arguments.__nb_signature__[0][0] == "def get_call_arguments(self) -> list"
    assert X.DoRule.get_action_arguments.__nb_signature__[0][0] == f"def get_action_arguments(self) -> list[{prefix}ps.ext.dl.ConceptFeature]"
    assert X.RoleChooseRule.get_register.__nb_signature__[0][0] == f"def get_register(self) -> {prefix}dl.ext.RoleRegister"
    assert X.RuleVariant.get_variant.__nb_signature__[0][0] == "def get_variant(self) -> " + " | ".join(f"{prefix}ps.ext.{stem}" for stem in TABLE_ORDER)


def test_index_classes():
    assert repr(X.ConceptLoadRuleIndex()) == "ConceptLoadRuleIndex(4294967295)" and X.ConceptLoadRuleIndex().is_max()
    assert X.ConceptLoadRuleIndex.max() == X.ConceptLoadRuleIndex() and X.ConceptLoadRuleIndex.MAX() == MAX
    index = X.DoRuleIndex(7)
    assert int(index) == index.__index__() == hash(index) == 7
    assert X.DoRuleIndex(3) < X.DoRuleIndex(MAX)
    assert repr(X.RuleVariantIndex(5)) == "RuleVariantIndex(5)"


@pytest.mark.parametrize("stem", STEMS)
def test_default_data(stem):
    record = getattr(X, f"{stem}Data")()
    indices = ["index", "source", "target"] + [field for field in ("feature", "reg", "callee") if hasattr(record, field)]
    assert all(getattr(record, field).is_max() for field in indices)
    lists = [field for field in ("conditions", "effects", "arguments") if hasattr(record, field)]
    assert all(getattr(record, field) == [] for field in lists)
    if stem == "DoRule":
        assert record.action_name == ""
    assert type(record.index) is getattr(X, f"{stem}Index") and type(record.source) is X.MemoryStateIndex
    with pytest.raises(TypeError):
        hash(record)


def test_data_fields_refer_or_copy():
    record = data("SketchRule", source=X.MemoryStateIndex(1), conditions=conditions(1, 2))
    source, listed = record.source, record.conditions
    record.source = X.MemoryStateIndex(9)
    listed.append(X.ConditionVariantIndex(5))
    assert int(source) == 9 and [int(c) for c in record.conditions] == [1, 2]
    record.conditions = []
    assert [int(c) for c in listed] == [1, 2, 5] and record.conditions == []
    other = data("SketchRule", index=X.SketchRuleIndex(4))
    assert data("SketchRule") == other and not (data("SketchRule") < other)
    with pytest.raises(TypeError):
        record.source = X.ConditionVariantIndex(1)
    with pytest.raises(TypeError):
        data("DoRule").action_name = b"bytes"


def feature_indices(*pairs):
    return [getattr(XD, f"{kind}FeatureIndex")(value) for kind, value in pairs]


def test_call_arguments_cross_as_their_alternatives():
    record = data("CallRule", arguments=feature_indices(("Boolean", 1), ("Concept", 2)))
    assert [(type(a).__name__, int(a)) for a in record.arguments] == [("BooleanFeatureIndex", 1), ("ConceptFeatureIndex", 2)]
    with pytest.raises(TypeError):
        record.arguments = feature_indices(("Role", 3)) + [X.MemoryStateIndex(0)]
    with pytest.raises(TypeError):
        record.arguments = [None]
    assert [(type(a).__name__, int(a)) for a in record.arguments] == [("BooleanFeatureIndex", 1), ("ConceptFeatureIndex", 2)]


LESS = [
    ("SketchRule", dict(source=X.MemoryStateIndex(1), target=X.MemoryStateIndex(2)), dict(source=X.MemoryStateIndex(1), target=X.MemoryStateIndex(3))),
    ("SketchRule", dict(conditions=conditions(1)), dict(conditions=conditions(1, 0))),
    ("SketchRule", dict(conditions=conditions(1, 0)), dict(conditions=conditions(2))),
    ("SketchRule", dict(target=X.MemoryStateIndex(3)), dict(target=X.MemoryStateIndex(MAX))),
    ("DoRule", dict(action_name="B"), dict(action_name="a")),
    ("DoRule", dict(action_name="\u00e9"), dict(action_name="a")),
    ("DoRule", dict(action_name="ab"), dict(action_name="abc")),
    ("CallRule", dict(arguments=feature_indices(("Concept", 7))), dict(arguments=feature_indices(("Role", 0)))),
    ("CallRule", dict(arguments=[]), dict(arguments=feature_indices(("Concept", 0)))),
    ("ConceptLoadRule", dict(feature=XD.ConceptFeatureIndex(1)), dict(feature=XD.ConceptFeatureIndex(2))),
]


@pytest.mark.parametrize("stem, smaller, larger", LESS)
def test_data_order(stem, smaller, larger):
    lhs, rhs = data(stem, **smaller), data(stem, **larger)
    assert lhs < rhs and lhs <= rhs and rhs > lhs and rhs >= lhs and lhs != rhs
    assert not (rhs < lhs) and not (lhs >= rhs)


def test_interning_canonicalises_conditions_and_effects(rules):
    first = data("ConceptLoadRule", conditions=conditions(7, 3, 3), effects=[X.EffectVariantIndex(2), X.EffectVariantIndex(0)])
    second = data("ConceptLoadRule", conditions=conditions(3, 7), effects=[X.EffectVariantIndex(0), X.EffectVariantIndex(2), X.EffectVariantIndex(2)])
    assert rules.repository.get_or_create(first).get_index() == rules.repository.get_or_create(second).get_index() == X.ConceptLoadRuleIndex(0)
    for record in (first, second):
        assert [int(c) for c in record.conditions] == [3, 7] and [int(e) for e in record.effects] == [0, 2]
    call = data("CallRule", conditions=conditions(2, 1, 2), arguments=feature_indices(("Role", 2), ("Role", 1), ("Role", 2)))
    rules.repository.get_or_create(call)
    assert [int(c) for c in call.conditions] == [1, 2] and [int(a) for a in call.arguments] == [2, 1, 2]


@pytest.mark.parametrize("stem", STEMS)
def test_every_kind_numbers_from_zero_and_finds_equal_rules(rules, stem):
    first = rules.repository.get_or_create(data(stem))
    assert type(first) is getattr(X, stem) and first.get_index() == getattr(X, f"{stem}Index")(0)
    different = data(stem, source=X.MemoryStateIndex(0))
    assert rules.repository.get_or_create(different).get_index() == getattr(X, f"{stem}Index")(1) and int(different.index) == 1
    again = data(stem, index=getattr(X, f"{stem}Index")(42))
    view = rules.repository.get_or_create(again)
    assert int(again.index) == 42 and int(view.get_index()) == 0 and view == first


def test_kinds_have_separate_tables_and_sequences_keep_order(rules):
    get = rules.repository.get_or_create
    assert int(get(data("ConceptLoadRule")).get_index()) == int(get(data("ConceptChooseRule")).get_index()) == 0
    indices = [int(get(data("DoRule", arguments=[XD.ConceptFeatureIndex(v) for v in values])).get_index()) for values in ([2, 1], [1, 2], [1, 1])]
    assert indices == [0, 1, 2] and [int(a.get_index()) for a in get(data("DoRule", arguments=[XD.ConceptFeatureIndex(1)] * 2)).get_action_arguments()] == [
        1,
        1,
    ]


def test_call_arguments_of_equal_value_and_other_alternative_are_two_rules(rules):
    concept = rules.repository.get_or_create(data("CallRule", arguments=feature_indices(("Concept", 4))))
    role = rules.repository.get_or_create(data("CallRule", arguments=feature_indices(("Role", 4))))
    assert int(concept.get_index()) == 0 and int(role.get_index()) == 1


def test_a_rule_over_missing_records_interns_and_fails_when_read(rules):
    fields = dict(source=X.MemoryStateIndex(MAX), target=X.MemoryStateIndex(5), conditions=conditions(MAX), feature=XD.RoleFeatureIndex(MAX))
    view = rules.repository.get_or_create(data("RoleChooseRule", reg=E.RoleRegisterIndex(MAX), **fields))
    assert int(view.get_index()) == 0
    for read in (str, repr, lambda v: v.get_source().get_name(), lambda v: v.get_feature().get_symbol(), lambda v: v.get_register().get_name()):
        with pytest.raises(IndexError, match=NOT_FOUND):
            read(view)
    assert [int(c.get_index()) for c in view.get_conditions()] == [MAX] and int(view.get_target().get_index()) == 5


def test_views_read_their_records(rules):
    b = rules.feature("Boolean", "b", "(b_nonempty (c_top))")
    f = rules.feature("Concept", "f", "(c_top)")
    m0, m1 = rules.named("MemoryState", "m0"), rules.named("MemoryState", "m1")
    r = rules.register("Concept", "r")
    condition = rules.atom("PositiveBooleanCondition", b)
    effect = rules.atom("NegativeBooleanEffect", b)
    view = rules.repository.get_or_create(data("ConceptLoadRule", source=m0, target=m1, conditions=[condition], feature=f.get_index(), reg=r, effects=[effect]))
    assert view.get_source().get_name() == "m0" and view.get_target().get_name() == "m1"
    assert [type(c) for c in view.get_conditions()] == [X.ConditionVariant] and str(view.get_conditions()[0]) == "(positive b)"
    assert str(view.get_effects()[0]) == "(negative b)" and view.get_feature() == f
    register = view.get_register()
    assert type(register) is E.ConceptRegister and register.get_name() == "r"
    assert (
        str(view)
        == repr(view)
        == "(:load\n    (:conditions (positive b))\n    (:concept f)\n    (:register\n        (:concept r)\n    )\n    (:effects (negative b))\n)"
    )
    do = rules.repository.get_or_create(data("DoRule", action_name="move", arguments=[f.get_index(), f.get_index()]))
    assert do.get_action_name() == "move" and do.get_action_arguments() == [f, f] and type(do.get_action_arguments()[0]) is XD.ConceptFeature
    callee = rules.named("ModuleSymbol", "main")
    call = rules.repository.get_or_create(data("CallRule", callee=callee, arguments=[b.get_index(), f.get_index()]))
    assert call.get_callee().get_name() == "main" and [type(a) for a in call.get_call_arguments()] == [XD.BooleanFeature, XD.ConceptFeature]
    assert call.get_call_arguments() == [b, f]


def test_views_keep_their_sources_alive():
    rules = Rules()
    view = rules.repository.get_or_create(data("RoleLoadRule", reg=rules.register("Role", "slot")))
    register = view.get_register()
    del view, rules
    gc.collect()
    assert register.get_name() == "slot"
    rules = Rules()
    kept = rules.repository.get_or_create(data("SketchRule"))
    del rules
    gc.collect()
    assert str(kept) == "(:sketch\n    (:conditions)\n    (:effects)\n)" and int(kept.get_index()) == 0


def test_views_of_one_index_in_two_repositories_differ():
    factory = X.RepositoryFactory()
    first, second = Rules(factory), Rules(factory)
    lhs, rhs = first.repository.get_or_create(data("DoRule")), second.repository.get_or_create(data("DoRule"))
    assert lhs.get_index() == rhs.get_index() and lhs != rhs and lhs < rhs and hash(lhs) != hash(rhs)


def body(keyword, *lines):
    return "\n".join([f"(:{keyword}"] + ["    " + line for line in lines] + [")"])


def test_body_forms(rules):
    b = rules.feature("Boolean", "b", "(b_nonempty (c_top))")
    n = rules.feature("Numerical", "n", "(n_count (c_top))")
    c = rules.feature("Concept", "c", "(c_top)")
    g = rules.feature("Role", "g", "(r_inverse (r_universal))")
    positive = rules.atom("PositiveBooleanCondition", b)
    zero = rules.atom("EqualZeroNumericalCondition", n)
    decreases = rules.atom("DecreasesNumericalEffect", n)
    get = rules.repository.get_or_create
    role_choose = get(data("RoleChooseRule", conditions=[zero, positive], feature=g.get_index(), reg=rules.register("Role", "q r")))
    assert str(role_choose) == body("choose", "(:conditions (positive b) (equal_zero n))", "(:role g)", "(:register", '    (:role "q r")', ")")
    sketch = get(data("SketchRule", effects=[decreases]))
    assert str(sketch) == body("sketch", "(:conditions)", "(:effects (decreases n))")
    do = get(data("DoRule", action_name='a"b c', arguments=[c.get_index()]))
    assert str(do) == body("do", "(:conditions)", '(:action "a\\"b c")', "(:arguments c)", "(:effects)")
    call = get(data("CallRule", callee=rules.named("ModuleSymbol", "sub"), arguments=[c.get_index(), b.get_index(), n.get_index()]))
    assert str(call) == repr(call) == body("call", "(:conditions)", "(:callee sub)", "(:arguments c b n)")


def test_rule_variants(rules):
    load = rules.repository.get_or_create(data("ConceptLoadRule"))
    sketch = rules.repository.get_or_create(data("SketchRule"))
    assert int(load.get_index()) == int(sketch.get_index()) == 0
    first = rules.variant("r", load)
    assert type(first) is X.RuleVariant and int(first.get_index()) == 0
    again = X.RuleVariantData()
    again.symbol, again.variant, again.index = "r", load.get_index(), X.RuleVariantIndex(9)
    assert rules.repository.get_or_create(again) == first and int(again.index) == 9
    other = rules.variant("r", sketch)
    assert other != first and other.get_symbol() == "r" and type(other.get_variant()) is X.SketchRule
    assert str(other) == repr(other) == str(other.get_variant()) == "(:sketch\n    (:conditions)\n    (:effects)\n)"
    held = X.RuleVariantData()
    held.variant = X.DoRuleIndex(3)
    variant = held.variant
    held.variant = X.DoRuleIndex(4)
    assert type(variant) is X.DoRuleIndex and int(variant) == 4
    with pytest.raises(TypeError):
        held.variant = X.MemoryStateIndex(1)
    with pytest.raises(TypeError):
        hash(held)


def test_rule_variant_order():
    def variant(symbol, index=None):
        record = X.RuleVariantData()
        record.symbol = symbol
        if index is not None:
            record.variant = index
        return record

    by_alternative = [variant("s", getattr(X, f"{stem}Index")(0)) for stem in TABLE_ORDER]
    assert all(lhs < rhs for lhs, rhs in zip(by_alternative, by_alternative[1:]))
    assert variant("s") < variant("s", X.ConceptLoadRuleIndex(0)) and variant("s", X.SketchRuleIndex(1)) < variant("s", X.SketchRuleIndex(2))
    symbols = ["", "A", "a", "ab", "\u00e9"]
    ordered = sorted(symbols, key=lambda s: [b - 256 if b >= 128 else b for b in s.encode()])
    assert ordered == ["", "\u00e9", "A", "a", "ab"]
    assert all(variant(lhs, X.DoRuleIndex(0)) < variant(rhs, X.CallRuleIndex(0)) for lhs, rhs in zip(ordered, ordered[1:]))
    assert variant("x", X.DoRuleIndex(0)) == variant("x", X.DoRuleIndex(0)) != variant("x", X.DoRuleIndex(1))


def test_an_empty_rule_variant_is_refused(rules):
    record = X.RuleVariantData()
    assert record.variant is None and record.index.is_max() and record.symbol == ""
    with pytest.raises(RuntimeError, match=NO_VALUE):
        rules.repository.get_or_create(record)
    assert int(record.index) == 0
    rules.repository.get_or_create(data("SketchRule"))
    assert int(rules.variant("s", rules.repository.get_or_create(data("SketchRule"))).get_index()) == 0


def test_a_rule_variant_view_after_clear(rules):
    view = rules.variant("s", rules.repository.get_or_create(data("SketchRule")))
    rules.repository.clear()
    for getter in ("get_symbol", "get_variant", "__str__"):
        with pytest.raises(IndexError, match=NOT_FOUND):
            getattr(view, getter)()
    assert int(view.get_index()) == 0 and hash(view) == hash(view)
