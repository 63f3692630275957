"""Tables of the Ext features, conditions and effects of `kr.ps.ext` and `kr.ps.ext.dl`: rows over
the Ext policy repository, the Base twins beside them, selections and failures."""

import pytest
from ext_policy_helpers import Features
from planning_helpers import load
from policy_helpers import PolicyTask
from redozurarov.serialization import Dictionaries
from serialization_helpers import EXT_POLICY_TABLES, PREDICATES, UNREGISTERED, policy_registry
from vurevoz._vurevoz import kr, serialization

X, XD, E = kr.ps.ext, kr.ps.ext.dl, kr.dl.ext.semantics
P, D, S = kr.ps.base, kr.ps.base.dl, kr.dl.base.semantics

FAILED = "^Serialization failed; create a new dictionary registry$"
NOT_FOUND = "^Symbol index not found in local repository.$"
EXT = "talvo::kr::ExtFamilyTag"
REPOSITORY = f"talvo::kr::ps::BasicRepository<{EXT}, zub::TypeList<"

# Feature kind: (constructor text over the blocks domain, its kind table, that kind's row)
EXPRESSIONS = {
    "Concept": ('(c_atomic_state "clear")', "ConceptAtomicStateFluent", {"predicate": "pf0", "polarity": True}),
    "Role": ('(r_atomic_state "on")', "RoleAtomicStateFluent", {"predicate": "pf0", "polarity": True}),
    "Boolean": ('(b_nonempty (c_atomic_state "holding"))', "BooleanNonempty", {"arg": "Concept#0"}),
    "Numerical": ('(n_count (c_atomic_state "ontable"))', "NumericalCount", {"arg": "Concept#0"}),
}
# (kind, feature kind), conditions and effects each in their variant's alternative order
KINDS = [
    ("PositiveBooleanCondition", "Boolean"),
    ("NegativeBooleanCondition", "Boolean"),
    ("EqualZeroNumericalCondition", "Numerical"),
    ("GreaterZeroNumericalCondition", "Numerical"),
    ("PositiveBooleanEffect", "Boolean"),
    ("NegativeBooleanEffect", "Boolean"),
    ("UnchangedBooleanEffect", "Boolean"),
    ("IncreasesNumericalEffect", "Numerical"),
    ("DecreasesNumericalEffect", "Numerical"),
    ("UnchangedNumericalEffect", "Numerical"),
]
# The Ext classes that have a Base twin of the same name, with the twin.
TWINS = [
    (cls, getattr(P if cls.__module__.endswith("ps.ext") else D, cls.__name__))
    for cls, _ in EXT_POLICY_TABLES
    if "Concept" not in cls.__name__ and "Role" not in cls.__name__
]


def blocks():
    return Features(planning_domain=load("blocks4ops", "p3.pddl").domain)


class Policies:
    """Features, conditions and effects of one Ext policy repository over the blocks domain."""

    def __init__(self):
        self.features = blocks()
        self.repository = self.features.repository

    def feature(self, kind, symbol="f"):
        return self.features.feature(kind, symbol, EXPRESSIONS[kind][0])

    def chain(self, kind, feature):
        """The condition or effect variant of `kind` on `feature`."""
        return self.features.variants(self.features.kind_view(kind, feature))[1]


@pytest.fixture
def policies():
    return Policies()


def registry(fields=None, skip=()):
    return policy_registry(EXT_POLICY_TABLES, E, fields, skip)


def table(dictionaries, name):
    return serialization.table(dictionaries, getattr(X if name in ("ConditionVariant", "EffectVariant") else XD, name))


def test_ext_twins_have_fields_of_their_own_and_refuse_the_base_members():
    assert len(TWINS) == 18
    for ext, base in TWINS:
        assert ext is not base and ext.Fields is not base.Fields
        assert [member.value for member in ext.Fields] == [member.value for member in base.Fields]
        assert ext.Fields.__module__ == ext.__module__ != base.Fields.__module__
        first = next(iter(ext.Fields)).name
        dictionaries = Dictionaries()
        with pytest.raises(TypeError, match="^fields must contain strings or members of native_type.Fields$"):
            serialization.register_table(dictionaries, ext, "t", "t", [base.Fields[first]])
        serialization.register_table(dictionaries, ext, "t", "t", [ext.Fields[first], first])
    # The Uns class of the same name never reaches the Ext table.
    dictionaries = Dictionaries()
    serialization.register_table(dictionaries, XD.BooleanFeature, "t", "t")
    with pytest.raises(ValueError, match="^Type has no registered dictionary table$"):
        serialization.table(dictionaries, kr.uns.dl.BooleanFeature)


@pytest.mark.parametrize("kind", EXPRESSIONS)
def test_a_feature_writes_its_concrete_feature_and_its_ext_expression(policies, kind):
    dictionaries = registry()
    feature = policies.feature(kind, "the " + kind)
    assert serialization.serialize(dictionaries, feature) == f"{kind}Feature:0"
    assert table(dictionaries, f"{kind}Feature") == [{"variant": f"Concrete{kind}Feature:0"}]
    assert table(dictionaries, f"Concrete{kind}Feature") == [{"symbol": "the " + kind, "expression": f"{kind}#0"}]
    _, kind_table, kind_row = EXPRESSIONS[kind]
    assert serialization.table(dictionaries, getattr(E, kind)) == [{"variant": f"{kind_table}#0"}]
    assert serialization.table(dictionaries, getattr(E, kind_table)) == [kind_row]
    # Only the feature's own kind is written; met again, directly or through its concrete feature: no new row.
    for other in EXPRESSIONS:
        if other != kind:
            assert table(dictionaries, f"{other}Feature") == table(dictionaries, f"Concrete{other}Feature") == []
    assert serialization.serialize(dictionaries, feature.get_variant()) == f"Concrete{kind}Feature:0"
    assert serialization.serialize(dictionaries, policies.feature(kind, "the " + kind)) == f"{kind}Feature:0"
    assert len(table(dictionaries, f"Concrete{kind}Feature")) == 1


@pytest.mark.parametrize("kind, feature_kind", KINDS)
def test_condition_and_effect_chains_end_in_ext_features(policies, kind, feature_kind):
    outer = "ConditionVariant" if kind.endswith("Condition") else "EffectVariant"
    dictionaries = registry()
    assert serialization.serialize(dictionaries, policies.feature("Boolean", "other")) == "BooleanFeature:0"
    assert serialization.serialize(dictionaries, policies.chain(kind, policies.feature(feature_kind))) == f"{outer}:0"
    assert table(dictionaries, outer) == [{"variant": f"Concrete{outer}:0"}]
    assert table(dictionaries, "Concrete" + outer) == [{"variant": f"{kind}:0"}]
    row = 1 if feature_kind == "Boolean" else 0
    assert table(dictionaries, kind) == [{"feature": f"{feature_kind}Feature:{row}"}]
    assert table(dictionaries, f"{feature_kind}Feature")[row] == {"variant": f"Concrete{feature_kind}Feature:{row}"}
    # The two boolean features name one constructor, which has one row.
    assert table(dictionaries, f"Concrete{feature_kind}Feature")[row] == {"symbol": "f", "expression": f"{feature_kind}#0"}


def test_every_kind_of_one_registry_has_its_own_table(policies):
    dictionaries = registry()
    boolean, numerical = policies.feature("Boolean"), policies.feature("Numerical")
    for number, (kind, feature_kind) in enumerate(KINDS):
        outer = "ConditionVariant" if kind.endswith("Condition") else "EffectVariant"
        position = number if outer == "ConditionVariant" else number - 4
        chain = policies.chain(kind, boolean if feature_kind == "Boolean" else numerical)
        assert serialization.serialize(dictionaries, chain) == f"{outer}:{position}"
        assert table(dictionaries, "Concrete" + outer)[position] == {"variant": f"{kind}:0"}
        assert table(dictionaries, kind) == [{"feature": f"{feature_kind}Feature:0"}]
    assert [len(table(dictionaries, name)) for name in ("BooleanFeature", "NumericalFeature", "ConditionVariant", "EffectVariant")] == [1, 1, 4, 6]


def test_base_and_ext_twins_in_one_registry():
    text = '(b_atomic_state "handempty" true)'
    task = PolicyTask("lifted", "blocks4ops", "p3.pddl")
    base = task.feature("Boolean", "b", text)
    ext = Features(planning_domain=task.domain).feature("Boolean", "x", text)
    assert base.get_index() == D.BooleanFeatureIndex(0) and ext.get_index() == XD.BooleanFeatureIndex(0)
    dictionaries = Dictionaries()
    serialization.register_table(dictionaries, D.BooleanFeature, "features", "f")
    # One name or one prefix for the twins is refused; the refused registration leaves nothing.
    for name, prefix in [("features", "g"), ("other", "f")]:
        with pytest.raises(ValueError, match="^Table names and prefixes must be unique$"):
            serialization.register_table(dictionaries, XD.BooleanFeature, name, prefix)
    serialization.register_table(dictionaries, XD.BooleanFeature, "ext features", "x")
    with pytest.raises(ValueError, match="^Type already has a dictionary table$"):
        serialization.register_table(dictionaries, XD.BooleanFeature, "again", "a")
    tables = [(D.ConcreteBooleanFeature, "c"), (XD.ConcreteBooleanFeature, "xc"), (S.Boolean, "b"), (E.Boolean, "xb")]
    tables += [(S.BooleanAtomicStateFluent, "ba"), (E.BooleanAtomicStateFluent, "xba"), (PREDICATES[1], "pf")]
    for cls, prefix in tables:
        serialization.register_table(dictionaries, cls, prefix + "s", prefix)
    # The Base and the Ext feature of the same index each go to their own family's tables; their
    # constructors name one predicate of the domain.
    assert serialization.serialize(dictionaries, base) == "f0"
    assert serialization.serialize(dictionaries, ext) == "x0"
    expected = {
        D.BooleanFeature: [{"variant": "c0"}],
        XD.BooleanFeature: [{"variant": "xc0"}],
        D.ConcreteBooleanFeature: [{"symbol": "b", "expression": "b0"}],
        XD.ConcreteBooleanFeature: [{"symbol": "x", "expression": "xb0"}],
        S.Boolean: [{"variant": "ba0"}],
        E.Boolean: [{"variant": "xba0"}],
        S.BooleanAtomicStateFluent: [{"predicate": "pf0", "polarity": True}],
        E.BooleanAtomicStateFluent: [{"predicate": "pf0", "polarity": True}],
        PREDICATES[1]: [{"name": "handempty", "arity": 0}],
    }
    assert {cls: serialization.table(dictionaries, cls) for cls in expected} == expected


@pytest.mark.parametrize(
    ("skip", "base_twin", "value", "missing", "repository"),
    [
        # An Ext condition into a registry that holds only its Base twin's table.
        (
            "PositiveBooleanCondition",
            D.PositiveBooleanCondition,
            "condition",
            f"talvo::kr::ps::ConcreteCondition<{EXT}, talvo::kr::DlTag, talvo::kr::ps::dl::BooleanFeature, talvo::kr::ps::dl::Positive>",
            REPOSITORY,
        ),
        ("BooleanFeature", D.BooleanFeature, "condition", f"talvo::kr::ps::Feature<{EXT}, talvo::kr::ps::dl::BooleanFeature>", REPOSITORY),
        ("ConcreteEffectVariant", D.ConcreteEffectVariant, "effect", f"talvo::kr::ps::ConcreteEffectVariant<{EXT}, talvo::kr::DlTag>", REPOSITORY),
        ("ConcreteRoleFeature", None, "role", f"talvo::kr::ps::ConcreteFeature<{EXT}, talvo::kr::DlTag, talvo::kr::dl::RoleTag>", REPOSITORY),
        # The Ext constructor handle of a concrete feature; the Base handle table does not stand in for it.
        (
            "Concept",
            kr.dl.base.semantics.Concept,
            "concept",
            f"talvo::kr::dl::Constructor<{EXT}, talvo::kr::dl::ConceptTag>",
            f"talvo::kr::dl::BasicConstructorRepository<{EXT}>",
        ),
    ],
)
def test_a_missing_ext_table_names_its_view_type_and_fails_the_registry(policies, skip, base_twin, value, missing, repository):
    values = {
        "condition": lambda: policies.chain("PositiveBooleanCondition", policies.feature("Boolean")),
        "effect": lambda: policies.chain("UnchangedNumericalEffect", policies.feature("Numerical")),
        "role": lambda: policies.feature("Role"),
        "concept": lambda: policies.feature("Concept"),
    }
    dictionaries = registry(skip={skip})
    if base_twin is not None:
        serialization.register_table(dictionaries, base_twin, "base twin", "twin")
    with pytest.raises(ValueError) as failure:
        serialization.serialize(dictionaries, values[value]())
    assert str(failure.value).startswith(f"{UNREGISTERED}zub::View<zub::Index<{missing} >, {repository}")
    assert dictionaries.failed
    with pytest.raises(RuntimeError, match=FAILED):
        serialization.serialize(dictionaries, policies.feature("Boolean"))
    with pytest.raises(RuntimeError, match=FAILED):
        serialization.register_table(dictionaries, P.Sketch, "late", "late")


def test_selections_need_only_the_tables_they_reach(policies):
    dictionaries = Dictionaries()
    serialization.register_table(dictionaries, XD.ConceptFeature, "features", "f", [])
    for kind in EXPRESSIONS:
        serialization.register_table(dictionaries, getattr(XD, f"Concrete{kind}Feature"), kind, kind + ":", ["symbol"])
    serialization.register_table(dictionaries, XD.UnchangedBooleanEffect, "unchanged", "u", [XD.UnchangedBooleanEffect.Fields.feature])
    serialization.register_table(dictionaries, XD.BooleanFeature, "booleans", "b", [])
    # Without "variant" a feature handle writes {} and needs no concrete-feature table.
    assert serialization.serialize(dictionaries, policies.feature("Concept", "c")) == "f0"
    assert serialization.table(dictionaries, XD.ConceptFeature) == [{}]
    assert serialization.table(dictionaries, XD.ConcreteConceptFeature) == []
    # ["symbol"] on concrete features needs no constructor table.
    for kind in EXPRESSIONS:
        assert serialization.serialize(dictionaries, policies.feature(kind, kind.lower()).get_variant()) == kind + ":0"
        assert serialization.table(dictionaries, getattr(XD, f"Concrete{kind}Feature")) == [{"symbol": kind.lower()}]
    effect = policies.features.kind_view("UnchangedBooleanEffect", policies.feature("Boolean", "boolean"))
    assert serialization.serialize(dictionaries, effect) == "u0"
    assert serialization.table(dictionaries, XD.UnchangedBooleanEffect) == [{"feature": "b0"}]
    assert serialization.table(dictionaries, XD.BooleanFeature) == [{}]


def test_views_after_clear_raise_in_the_first_selected_column():
    policies = Policies()
    feature = policies.feature("Role")
    handle = policies.features.concrete("Concept", "c", EXPRESSIONS["Concept"][0])
    policies.repository.clear()
    dictionaries = registry({"ConcreteConceptFeature": []})
    assert serialization.serialize(dictionaries, handle) == "ConcreteConceptFeature:0"
    assert table(dictionaries, "ConcreteConceptFeature") == [{}]
    # The record made at that index after the clear gets a row of its own.
    assert serialization.serialize(dictionaries, policies.features.concrete("Concept", "d", EXPRESSIONS["Concept"][0])) == "ConcreteConceptFeature:1"
    assert table(dictionaries, "ConcreteConceptFeature") == [{}, {}]
    with pytest.raises(IndexError, match=NOT_FOUND):
        serialization.serialize(dictionaries, feature)
    assert dictionaries.failed


def test_repositories_of_two_factories_never_share_rows():
    first, second = blocks(), blocks()
    assert first.repository.get_index() == second.repository.get_index() == 0
    a = first.feature("Concept", "a", '(c_atomic_state "clear")')
    b = second.feature("Concept", "b", '(c_atomic_state "ontable")')
    assert a.get_index() == b.get_index() == XD.ConceptFeatureIndex(0)
    dictionaries = registry()
    assert [serialization.serialize(dictionaries, view) for view in (a, b, a)] == ["ConceptFeature:0", "ConceptFeature:1", "ConceptFeature:0"]
    assert table(dictionaries, "ConcreteConceptFeature") == [{"symbol": "a", "expression": "Concept#0"}, {"symbol": "b", "expression": "Concept#1"}]


def test_a_projection_receives_the_ext_class(policies):
    seen = []

    def project(view):
        seen.append(view)
        return {"text": str(view)}

    dictionaries = Dictionaries()
    serialization.register_table(dictionaries, D.PositiveBooleanCondition, "base", "b")
    serialization.register_table(dictionaries, XD.PositiveBooleanCondition, "ext", "x", project=project)
    condition = policies.features.kind_view("PositiveBooleanCondition", policies.feature("Boolean", "h"))
    assert serialization.serialize(dictionaries, condition) == "x0"
    assert [type(view) for view in seen] == [XD.PositiveBooleanCondition] and seen[0] == condition
    assert serialization.table(dictionaries, XD.PositiveBooleanCondition) == [{"text": "(positive h)"}]
    assert serialization.table(dictionaries, D.PositiveBooleanCondition) == []


@pytest.mark.parametrize(
    "cls",
    [
        XD.ConceptFeatureIndex,
        XD.ConcreteRoleFeatureData,
        X.ConditionVariantIndex,
        X.EffectVariantData,
        XD.UnchangedNumericalEffectData,
        X.Repository,
        X.RepositoryFactory,
    ],
)
def test_index_data_and_repository_classes_are_refused(cls):
    with pytest.raises(TypeError, match="^this native type cannot be registered as a table$"):
        serialization.register_table(Dictionaries(), cls, "t", "t")
