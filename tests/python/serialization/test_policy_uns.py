"""Tables of the Uns boolean features and classifiers of `kr.uns` and
`kr.uns.dl`: rows, selections and failures."""

import _classifier_probe as classifier_probe
import pytest
from classifier_helpers import CARRY, EXAMPLE_CLASSIFIER, UC, UD, U, UnsPolicyTask
from redozurarov.serialization import Dictionaries
from serialization_helpers import UNREGISTERED, UNS_POLICY_TABLES, policy_registry
from vurevoz._vurevoz import kr, serialization

US = UC.semantics
NO_VALUE = "^variant::apply: no value$"
PARSED = {
    "Classifier": [{"symbol": "cls", "features": ["BooleanFeature:0", "BooleanFeature:1"], "clauses": ["ClassifierClause:0", "ClassifierClause:1"]}],
    "BooleanFeature": [{"variant": "ConcreteBooleanFeature:0"}, {"variant": "ConcreteBooleanFeature:1"}],
    "ConcreteBooleanFeature": [{"symbol": "p", "expression": "Boolean#0"}, {"symbol": "q", "expression": "Boolean#1"}],
    # The clauses "(and p (not q))" and "(and q p)": the literal p is one row.
    "ClassifierClause": [{"literals": ["ClassifierLiteral:0", "ClassifierLiteral:1"]}, {"literals": ["ClassifierLiteral:2", "ClassifierLiteral:0"]}],
    "ClassifierLiteral": [
        {"feature": "BooleanFeature:0", "polarity": True},
        {"feature": "BooleanFeature:1", "polarity": False},
        {"feature": "BooleanFeature:1", "polarity": True},
    ],
}


def registry(fields=None, skip=()):
    return policy_registry(UNS_POLICY_TABLES, US, fields, skip)


def table(dictionaries, name):
    return serialization.table(dictionaries, getattr(U if name.startswith("Classifier") else UD, name))


def tables(dictionaries, names=PARSED):
    return {name: table(dictionaries, name) for name in names}


@pytest.fixture
def gripper():
    return UnsPolicyTask()


@pytest.fixture
def classifier(gripper):
    return UD.parse_classifier(EXAMPLE_CLASSIFIER, gripper.domain, gripper.repository)


def test_a_parsed_classifier_writes_its_features_then_its_clauses_with_their_literals(classifier):
    dictionaries = registry()
    assert serialization.serialize(dictionaries, classifier) == "Classifier:0"
    assert tables(dictionaries) == PARSED
    assert serialization.table(dictionaries, US.Boolean) == [{"variant": "BooleanNonempty#0"}, {"variant": "BooleanNonempty#1"}]
    assert serialization.serialize(dictionaries, classifier) == "Classifier:0"
    assert serialization.serialize(dictionaries, classifier.get_clauses()[1].get_literals()[1]) == "ClassifierLiteral:0"
    assert tables(dictionaries) == PARSED


def test_a_literal_serialized_first_keeps_its_row(classifier):
    dictionaries = registry()
    negative = classifier.get_clauses()[0].get_literals()[1]
    assert serialization.serialize(dictionaries, negative) == "ClassifierLiteral:0"
    assert table(dictionaries, "ClassifierLiteral") == [{"feature": "BooleanFeature:0", "polarity": False}]
    assert table(dictionaries, "ConcreteBooleanFeature") == [{"symbol": "q", "expression": "Boolean#0"}]
    serialization.serialize(dictionaries, classifier)
    assert table(dictionaries, "ClassifierClause")[0] == {"literals": ["ClassifierLiteral:1", "ClassifierLiteral:0"]}
    assert table(dictionaries, "Classifier")[0]["features"] == ["BooleanFeature:1", "BooleanFeature:0"]


OTHERS = {"BooleanFeature", "ConcreteBooleanFeature", "Boolean", "ClassifierClause", "ClassifierLiteral"}


@pytest.mark.parametrize(
    ("fields", "skip", "expected"),
    [
        ({"ConcreteBooleanFeature": ["symbol"]}, {"Boolean"}, {"ConcreteBooleanFeature": [{"symbol": "p"}, {"symbol": "q"}]}),
        ({"Classifier": ["symbol"]}, OTHERS, {"Classifier": [{"symbol": "cls"}]}),
        # Keys in schema order whatever the order of the selection.
        (
            {"Classifier": ["clauses", "symbol"], "ClassifierLiteral": ["polarity"]},
            {"BooleanFeature", "ConcreteBooleanFeature", "Boolean"},
            {
                "Classifier": [{"symbol": "cls", "clauses": ["ClassifierClause:0", "ClassifierClause:1"]}],
                "ClassifierLiteral": [{"polarity": True}, {"polarity": False}, {"polarity": True}],
            },
        ),
        ({"Classifier": ["clauses"], "ClassifierLiteral": []}, {"BooleanFeature", "ConcreteBooleanFeature", "Boolean"}, {"ClassifierLiteral": [{}, {}, {}]}),
    ],
)
def test_selections_write_only_their_columns(classifier, fields, skip, expected):
    # The tables that the selection never reaches are not registered.
    dictionaries = registry(fields, skip)
    assert serialization.serialize(dictionaries, classifier) == "Classifier:0"
    assert tables(dictionaries, expected) == expected


def test_the_empty_classifier_needs_no_other_table(gripper):
    dictionaries = Dictionaries()
    serialization.register_table(dictionaries, U.Classifier, "classifiers", "c")
    assert serialization.serialize(dictionaries, UD.ClassifierFactory.create_empty(gripper.repository)) == "c0"
    assert serialization.table(dictionaries, U.Classifier) == [{"symbol": "empty", "features": [], "clauses": []}]


def test_a_literal_without_feature_fails_only_when_its_feature_is_selected(gripper):
    # The literal's feature is a variant; the probe interns one without an alternative.
    classifier = classifier_probe.intern_classifier(gripper.repository, "c", [], [[(None, False)]])
    dictionaries = registry({"ClassifierLiteral": ["polarity"]})
    assert serialization.serialize(dictionaries, classifier) == "Classifier:0"
    assert table(dictionaries, "ClassifierLiteral") == [{"polarity": False}]
    dictionaries = registry()
    with pytest.raises(RuntimeError, match=NO_VALUE):
        serialization.serialize(dictionaries, classifier)
    assert dictionaries.failed


def test_a_missing_literal_table_names_the_literal_view_and_fails_the_registry(classifier):
    dictionaries = registry(skip={"ClassifierLiteral"})
    with pytest.raises(ValueError) as failure:
        serialization.serialize(dictionaries, classifier)
    assert str(failure.value).startswith(
        UNREGISTERED + "zub::View<zub::Index<talvo::kr::uns::ClassifierLiteral>, talvo::kr::ps::BasicRepository<talvo::kr::UnsFamilyTag, "
    )
    assert dictionaries.failed
    with pytest.raises(RuntimeError, match="^Serialization failed; create a new dictionary registry$"):
        serialization.table(dictionaries, U.Classifier)


def test_the_uns_classes_select_by_identity():
    dictionaries = Dictionaries()
    serialization.register_table(dictionaries, UD.BooleanFeature, "uns", "u", ["variant", UD.BooleanFeature.Fields.variant])
    with pytest.raises(TypeError, match="^fields must contain strings or members of native_type.Fields$"):
        serialization.register_table(dictionaries, UD.ConcreteBooleanFeature, "c", "c", [kr.ps.base.dl.ConcreteBooleanFeature.Fields.symbol])
    # The Base class of the same name is another table type.
    serialization.register_table(dictionaries, kr.ps.base.dl.BooleanFeature, "base", "b")
    for cls in (U.ClassifierLiteralIndex, U.ClassifierClauseIndex, U.ClassifierIndex, UD.BooleanFeatureIndex, UD.ConcreteBooleanFeatureData, U.Repository):
        with pytest.raises(TypeError, match="^this native type cannot be registered as a table$"):
            serialization.register_table(dictionaries, cls, "t", "t")


def test_repositories_of_equal_identity_never_share_rows():
    # The first repositories of two factories both have identity 0.
    first, second = UnsPolicyTask(), UnsPolicyTask()
    a, b = first.feature("a", CARRY), second.feature("b", CARRY)
    assert a.get_index() == b.get_index() and first.repository.get_index() == second.repository.get_index() == 0
    dictionaries = registry()
    assert [serialization.serialize(dictionaries, feature) for feature in (a, b, a)] == ["BooleanFeature:0", "BooleanFeature:1", "BooleanFeature:0"]
    assert table(dictionaries, "ConcreteBooleanFeature") == [{"symbol": "a", "expression": "Boolean#0"}, {"symbol": "b", "expression": "Boolean#1"}]
