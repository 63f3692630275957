"""Tables of the Base policy types: features, conditions, effects, rules and
sketches of `kr.ps.base` and `kr.ps.base.dl`, their rows, selections and
failures."""

import gc

import pytest
from policy_helpers import FREE, HOLDING, PolicyTask
from redozurarov.serialization import Dictionaries
from serialization_helpers import BASE_POLICY_TABLES, UNREGISTERED, policy_registry
from sketch_helpers import sketch_setting
from vurevoz._vurevoz import kr, serialization

P = kr.ps.base
D = P.dl
S = kr.dl.base.semantics

REPOSITORY = "talvo::kr::ps::BasicRepository<talvo::kr::BaseFamilyTag, zub::TypeList<"
NOT_FOUND = "Symbol index not found in local repository."
CONDITIONS = ["PositiveBooleanCondition", "NegativeBooleanCondition", "EqualZeroNumericalCondition", "GreaterZeroNumericalCondition"]
EFFECTS = [
    "PositiveBooleanEffect",
    "NegativeBooleanEffect",
    "UnchangedBooleanEffect",
    "IncreasesNumericalEffect",
    "DecreasesNumericalEffect",
    "UnchangedNumericalEffect",
]


def registry(fields=None, skip=()):
    return policy_registry(BASE_POLICY_TABLES, S, fields, skip)


def table(dictionaries, name):
    module = P if name in ("ConditionVariant", "EffectVariant", "Rule", "Sketch") else D
    return serialization.table(dictionaries, getattr(module, name))


class Policies(PolicyTask):
    """The ground gripper policy task with the boolean feature "b" and the
    numerical feature "n"."""

    def __init__(self):
        super().__init__("ground")
        self.b = self.feature("Boolean", "b", HOLDING)
        self.n = self.feature("Numerical", "n", FREE)

    def variant(self, kind):
        """The condition or effect variant of the kind class `kind` on b or n."""
        return self.variants(self.kind_view(kind, self.b if "Boolean" in kind else self.n))[1]


@pytest.fixture(scope="module")
def policies():
    return Policies()


def test_a_rule_writes_its_chains_depth_first_and_shares_the_feature_row(policies):
    dictionaries = registry()
    condition, effect = policies.variant("PositiveBooleanCondition"), policies.variant("PositiveBooleanEffect")
    rule = policies.rule("r", [condition], [effect])
    assert serialization.serialize(dictionaries, rule) == "Rule:0"
    expected = {
        "Rule": [{"symbol": "r", "conditions": ["ConditionVariant:0"], "effects": ["EffectVariant:0"]}],
        "ConditionVariant": [{"variant": "ConcreteConditionVariant:0"}],
        "ConcreteConditionVariant": [{"variant": "PositiveBooleanCondition:0"}],
        "PositiveBooleanCondition": [{"feature": "BooleanFeature:0"}],
        "BooleanFeature": [{"variant": "ConcreteBooleanFeature:0"}],
        "ConcreteBooleanFeature": [{"symbol": "b", "expression": "Boolean#0"}],
        "EffectVariant": [{"variant": "ConcreteEffectVariant:0"}],
        "ConcreteEffectVariant": [{"variant": "PositiveBooleanEffect:0"}],
        "PositiveBooleanEffect": [{"feature": "BooleanFeature:0"}],
        "NumericalFeature": [],
        "NegativeBooleanCondition": [],
    }
    assert {name: table(dictionaries, name) for name in expected} == expected
    assert serialization.table(dictionaries, S.Boolean) == [{"variant": "BooleanNonempty#0"}]
    # Met again, directly or through another Python object of the same record: no new row.
    assert serialization.serialize(dictionaries, rule) == "Rule:0"
    assert serialization.serialize(dictionaries, policies.rule("r", [condition], [effect])) == "Rule:0"
    assert serialization.serialize(dictionaries, condition) == "ConditionVariant:0"
    assert serialization.serialize(dictionaries, policies.b) == "BooleanFeature:0"
    assert {name: table(dictionaries, name) for name in expected} == expected


def test_every_condition_and_effect_kind_has_its_own_table(policies):
    dictionaries = registry()
    for kind in CONDITIONS + EFFECTS:
        outer = "ConditionVariant" if kind in CONDITIONS else "EffectVariant"
        reference = serialization.serialize(dictionaries, policies.variant(kind))
        concrete = table(dictionaries, outer)[int(reference.split(":")[1])]["variant"]
        assert table(dictionaries, "Concrete" + outer)[int(concrete.split(":")[1])] == {"variant": f"{kind}:0"}, kind
        assert table(dictionaries, kind) == [{"feature": "BooleanFeature:0" if "Boolean" in kind else "NumericalFeature:0"}]
    assert len(table(dictionaries, "ConditionVariant")) == 4 and len(table(dictionaries, "EffectVariant")) == 6


def test_concrete_features_before_their_features_and_a_shared_expression():
    task = PolicyTask("ground")
    dictionaries = registry()
    first = task.concrete("Numerical", "first", FREE)
    assert serialization.serialize(dictionaries, first) == "ConcreteNumericalFeature:0"
    data = D.NumericalFeatureData()
    data.variant = first.get_index()
    assert serialization.serialize(dictionaries, task.repository.get_or_create(data)) == "NumericalFeature:0"
    assert table(dictionaries, "NumericalFeature") == [{"variant": "ConcreteNumericalFeature:0"}]
    long_name = "a-sixteen-chars!" * 2
    second = task.concrete("Numerical", long_name, FREE)
    empty = task.concrete("Numerical", "", FREE)
    assert serialization.serialize(dictionaries, second) == "ConcreteNumericalFeature:1"
    assert serialization.serialize(dictionaries, empty) == "ConcreteNumericalFeature:2"
    assert table(dictionaries, "ConcreteNumericalFeature") == [
        {"symbol": "first", "expression": "Numerical#0"},
        {"symbol": long_name, "expression": "Numerical#0"},
        {"symbol": "", "expression": "Numerical#0"},
    ]
    assert len(serialization.table(dictionaries, S.Numerical)) == 1


def test_sets_are_ascending_without_repeats_and_lists_keep_order_and_repeats(policies):
    dictionaries = registry()
    positive, negative = policies.variant("PositiveBooleanCondition"), policies.variant("NegativeBooleanCondition")
    increases = policies.variant("IncreasesNumericalEffect")
    effects = [policies.variant("DecreasesNumericalEffect"), increases]
    assert effects[0].get_index() > effects[1].get_index()
    rule = policies.rule("s", [negative, positive, negative], effects)
    assert serialization.serialize(dictionaries, rule) == "Rule:0"
    assert serialization.serialize(dictionaries, policies.rule("s", [positive, negative], effects[::-1])) == "Rule:0"
    row = table(dictionaries, "Rule")[0]
    # Rows in the stored (ascending index) order, whatever the order of creation.
    assert row == {"symbol": "s", "conditions": ["ConditionVariant:0", "ConditionVariant:1"], "effects": ["EffectVariant:0", "EffectVariant:1"]}
    assert table(dictionaries, "ConcreteConditionVariant") == [{"variant": "PositiveBooleanCondition:0"}, {"variant": "NegativeBooleanCondition:0"}]
    assert table(dictionaries, "ConcreteEffectVariant") == [{"variant": "IncreasesNumericalEffect:0"}, {"variant": "DecreasesNumericalEffect:0"}]

    other = policies.feature("Boolean", "c", HOLDING)
    sketch = policies.sketch([other, policies.b, other], [policies.n], [rule, policies.rule("t"), rule])
    assert serialization.serialize(dictionaries, sketch) == "Sketch:0"
    assert table(dictionaries, "Sketch") == [
        {
            "boolean_features": ["BooleanFeature:1", "BooleanFeature:0", "BooleanFeature:1"],
            "numerical_features": ["NumericalFeature:0"],
            "rules": ["Rule:0", "Rule:1"],
        }
    ]
    assert table(dictionaries, "Rule")[1] == {"symbol": "t", "conditions": [], "effects": []}
    assert [row["symbol"] for row in table(dictionaries, "ConcreteBooleanFeature")] == ["b", "c"]


def test_empty_lists_need_no_nested_table(policies):
    dictionaries = Dictionaries()
    serialization.register_table(dictionaries, P.Rule, "rules", "r")
    serialization.register_table(dictionaries, P.Sketch, "sketches", "s")
    rule = policies.rule("empty")
    assert serialization.serialize(dictionaries, policies.sketch(rules=[rule])) == "s0"
    assert serialization.table(dictionaries, P.Sketch) == [{"boolean_features": [], "numerical_features": [], "rules": ["r0"]}]
    assert serialization.table(dictionaries, P.Rule) == [{"symbol": "empty", "conditions": [], "effects": []}]


@pytest.mark.parametrize(
    ("fields", "skip", "serialized", "expected"),
    [
        # An empty selection writes {} and reads nothing.
        ({"BooleanFeature": []}, {"ConcreteBooleanFeature"}, "b", {"BooleanFeature": [{}]}),
        (
            {"ConcreteBooleanFeature": ["symbol"]},
            {"Boolean"},
            "b",
            {"BooleanFeature": [{"variant": "ConcreteBooleanFeature:0"}], "ConcreteBooleanFeature": [{"symbol": "b"}]},
        ),
        # Keys in schema order whatever the order of the selection; an unknown name selects nothing.
        ({"ConcreteBooleanFeature": ["expression", "nothing", "symbol"]}, set(), "b", {"ConcreteBooleanFeature": [{"symbol": "b", "expression": "Boolean#0"}]}),
        (
            {"Sketch": ["rules"], "Rule": ["symbol"]},
            {"BooleanFeature", "NumericalFeature", "ConditionVariant", "EffectVariant"},
            "sketch",
            {"Sketch": [{"rules": ["Rule:0"]}], "Rule": [{"symbol": "r"}]},
        ),
        (
            {"Rule": ["effects", "symbol"]},
            {"ConditionVariant"},
            "rule",
            {"Rule": [{"symbol": "r", "effects": ["EffectVariant:0"]}], "EffectVariant": [{"variant": "ConcreteEffectVariant:0"}]},
        ),
    ],
)
def test_selections_write_only_their_columns_in_schema_order(policies, fields, skip, serialized, expected):
    rule = policies.rule("r", [policies.variant("PositiveBooleanCondition")], [policies.variant("NegativeBooleanEffect")])
    values = {"b": policies.b, "rule": rule, "sketch": policies.sketch([policies.b], [policies.n], [rule])}
    # The tables that the selection never reaches are not registered.
    dictionaries = registry(fields, skip)
    serialization.serialize(dictionaries, values[serialized])
    assert {name: table(dictionaries, name) for name in expected} == expected


def test_fields_members_of_the_own_class_only():
    dictionaries = Dictionaries()
    serialization.register_table(dictionaries, D.ConcreteBooleanFeature, "c", "c", [D.ConcreteBooleanFeature.Fields.expression, "symbol"])
    for cls, member in [
        (D.NumericalFeature, D.BooleanFeature.Fields.variant),
        (P.ConditionVariant, P.EffectVariant.Fields.variant),
        (P.Rule, P.Sketch.Fields.rules),
    ]:
        with pytest.raises(TypeError, match="^fields must contain strings or members of native_type.Fields$"):
            serialization.register_table(dictionaries, cls, "t", "t", [member])
    assert serialization.table(dictionaries, D.ConcreteBooleanFeature) == []


@pytest.mark.parametrize(
    "cls", [P.RuleIndex, P.RuleData, D.BooleanFeatureIndex, D.ConcreteBooleanFeatureData, P.SketchIndex, P.Repository, P.RepositoryFactory]
)
def test_index_data_and_repository_classes_are_refused(cls):
    with pytest.raises(TypeError, match="^this native type cannot be registered as a table$"):
        serialization.register_table(Dictionaries(), cls, "t", "t")


@pytest.mark.parametrize(
    ("skip", "value", "missing", "repository"),
    [
        (
            "ConcreteBooleanFeature",
            "b",
            "talvo::kr::ps::ConcreteFeature<talvo::kr::BaseFamilyTag, talvo::kr::DlTag, talvo::kr::ps::dl::BooleanFeature>",
            REPOSITORY,
        ),
        (
            "Boolean",
            "b",
            "talvo::kr::dl::Constructor<talvo::kr::BaseFamilyTag, talvo::kr::dl::BooleanTag>",
            "talvo::kr::dl::BasicConstructorRepository<talvo::kr::BaseFamilyTag>",
        ),
        (
            "NegativeBooleanCondition",
            "rule",
            "talvo::kr::ps::ConcreteCondition<talvo::kr::BaseFamilyTag, talvo::kr::DlTag, talvo::kr::ps::dl::BooleanFeature, talvo::kr::ps::dl::Negative>",
            REPOSITORY,
        ),
        ("EffectVariant", "rule", "talvo::kr::ps::EffectVariant<talvo::kr::BaseFamilyTag>", REPOSITORY),
        ("Rule", "sketch", "talvo::kr::ps::Rule<talvo::kr::BaseFamilyTag>", REPOSITORY),
    ],
)
def test_a_missing_nested_table_names_its_view_type_and_fails_the_registry(policies, skip, value, missing, repository):
    rule = policies.rule("m", [policies.variant("NegativeBooleanCondition")], [policies.variant("PositiveBooleanEffect")])
    values = {"b": policies.b, "rule": rule, "sketch": policies.sketch(rules=[rule])}
    snapshots, watched = [], []

    def outer_rows(view):
        # Called while the nested rows are written: the rows under way are null.
        snapshots.append(serialization.table(watched[0], D.BooleanFeature))
        return {}

    dictionaries = registry(skip={skip})
    with pytest.raises(ValueError) as failure:
        serialization.serialize(dictionaries, values[value])
    message = str(failure.value)
    assert message.startswith(f"{UNREGISTERED}zub::View<zub::Index<{missing} >, {repository}")
    assert dictionaries.failed
    with pytest.raises(RuntimeError, match="^Serialization failed; create a new dictionary registry$"):
        serialization.serialize(dictionaries, policies.b)

    # The feature's placeholder is null while its concrete feature is written.
    dictionaries = Dictionaries()
    serialization.register_table(dictionaries, D.BooleanFeature, "features", "f")
    serialization.register_table(dictionaries, D.ConcreteBooleanFeature, "concrete", "c", project=outer_rows)
    watched.append(dictionaries)
    assert serialization.serialize(dictionaries, policies.b) == "f0"
    # The registry holds the projection: no cycle back to it is left.
    watched.clear()
    assert snapshots == [[None]]


def test_views_after_clear_raise_in_the_first_selected_column():
    task = PolicyTask("ground")
    feature = task.feature("Boolean", "b", HOLDING)
    rule = task.repository.get_or_create(P.RuleData())
    task.repository.clear()
    dictionaries = registry({"Rule": []})
    assert serialization.serialize(dictionaries, rule) == "Rule:0"
    assert table(dictionaries, "Rule") == [{}]
    with pytest.raises(IndexError, match=f"^{NOT_FOUND}$"):
        serialization.serialize(dictionaries, feature)
    assert dictionaries.failed


def test_repositories_of_equal_identity_never_share_rows():
    # The first repositories of two factories both have identity 0.
    first, second = PolicyTask("ground"), PolicyTask("ground")
    assert first.repository.get_index() == second.repository.get_index() == 0
    a, b = first.feature("Boolean", "a", HOLDING), second.feature("Boolean", "b", HOLDING)
    assert a.get_index() == b.get_index()
    dictionaries = registry()
    assert serialization.serialize(dictionaries, a) == "BooleanFeature:0"
    assert serialization.serialize(dictionaries, b) == "BooleanFeature:1"
    assert table(dictionaries, "ConcreteBooleanFeature") == [{"symbol": "a", "expression": "Boolean#0"}, {"symbol": "b", "expression": "Boolean#1"}]
    # Another Python object of a record of the first repository: its first row.
    data = D.BooleanFeatureData()
    data.variant = a.get_variant().get_index()
    assert serialization.serialize(dictionaries, first.repository.get_or_create(data)) == "BooleanFeature:0"


def test_the_registry_keeps_serialized_repositories_alive():
    task = PolicyTask("ground")
    dictionaries = registry()
    assert serialization.serialize(dictionaries, task.feature("Boolean", "b", HOLDING)) == "BooleanFeature:0"
    del task
    gc.collect()
    # A new repository may take the freed address; its record of index 0 is a new row.
    other = PolicyTask("ground")
    assert serialization.serialize(dictionaries, other.feature("Boolean", "c", HOLDING)) == "BooleanFeature:1"
    assert table(dictionaries, "ConcreteBooleanFeature") == [{"symbol": "b", "expression": "Boolean#0"}, {"symbol": "c", "expression": "Boolean#1"}]


def test_the_gripper_sketch_parsed_from_text():
    planning_domain, repository = sketch_setting()
    sketch = D.parse_sketch(D.SketchFactory.create_gripper_ferolt_et_al_aaai2021_description(), planning_domain, repository)
    dictionaries = registry()
    assert serialization.serialize(dictionaries, sketch) == "Sketch:0"
    rules = table(dictionaries, "Rule")
    assert table(dictionaries, "Sketch") == [
        {"boolean_features": ["BooleanFeature:0"], "numerical_features": ["NumericalFeature:0"], "rules": ["Rule:0", "Rule:1"]}
    ]
    assert [row["symbol"] for row in rules] == [rule.get_symbol() for rule in sketch.get_rules()]
    assert table(dictionaries, "ConcreteBooleanFeature") == [{"symbol": "holding", "expression": "Boolean#0"}]
    assert table(dictionaries, "ConcreteNumericalFeature") == [{"symbol": "undelivered", "expression": "Numerical#0"}]
    # Each rule's conditions and effects read back as the rule prints them.
    texts = {
        "PositiveBooleanCondition": "positive",
        "NegativeBooleanCondition": "negative",
        "PositiveBooleanEffect": "positive",
        "NegativeBooleanEffect": "negative",
        "UnchangedNumericalEffect": "unchanged",
        "DecreasesNumericalEffect": "decreases",
    }

    def atom(reference, outer):
        concrete = table(dictionaries, outer)[int(reference.split(":")[1])]["variant"]
        kind, row = table(dictionaries, "Concrete" + outer)[int(concrete.split(":")[1])]["variant"].split(":")
        feature_kind, feature_row = table(dictionaries, kind)[int(row)]["feature"].split(":")
        concrete_feature = table(dictionaries, feature_kind)[int(feature_row)]["variant"].split(":")
        return f"({texts[kind]} {table(dictionaries, concrete_feature[0])[int(concrete_feature[1])]['symbol']})"

    for row, rule in zip(rules, sketch.get_rules()):
        assert [atom(c, "ConditionVariant") for c in row["conditions"]] == [str(c) for c in rule.get_conditions()]
        assert [atom(e, "EffectVariant") for e in row["effects"]] == [str(e) for e in rule.get_effects()]
