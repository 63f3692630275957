"""Rows of numeric operators and function expressions, conjunctive conditions,
FDR variables and FDR facts."""

import _planning_probe as probe
import pytest
from redozurarov.serialization import Dictionaries
from serialization_helpers import assert_names_view_of, cls, full_registry, referenced, registry, rows, sample, table
from vurevoz._vurevoz import serialization


def operator_named(owner, name, text):
    """The operator view of class `name` whose kind is written `text`."""
    for view in probe.views(owner, name):
        dictionaries = Dictionaries()
        serialization.register_table(dictionaries, cls(name), "operators", "o", fields=["operator"])
        serialization.serialize(dictionaries, view)
        if rows(dictionaries, cls(name))[0]["operator"] == text:
            return view
    raise LookupError(text)


def finish_condition(ground):
    """The precondition of finish: one positive fact, no negative one, one
    numeric constraint (fuel >= 1)."""
    for condition in probe.views(ground, "GroundConjunctiveCondition"):
        counts = [len(probe.data_values(condition, column)) for column in ("positive_fdr_facts", "negative_fdr_facts", "numeric_constraints")]
        if counts == [1, 0, 1]:
            return condition
    raise LookupError("finish")


def test_x_plus_y_times_two_writes_its_rows_in_pre_order(tiles):
    # (+ (fuel) (* (charge) 2)) of refuel.
    plus = operator_named(tiles[0], "LiftedArithmeticBinaryOperator", "+")
    dictionaries = full_registry()
    assert serialization.serialize(dictionaries, plus) == "LiftedArithmeticBinaryOperator:0"
    assert table(dictionaries, "LiftedArithmeticBinaryOperator") == [
        {"operator": "+", "lhs": "LiftedFunctionExpression:0", "rhs": "LiftedFunctionExpression:1"},
        {"operator": "*", "lhs": "LiftedFunctionExpression:2", "rhs": "LiftedFunctionExpression:3"},
    ]
    assert table(dictionaries, "LiftedFunctionExpression") == [
        {"variant": "LiftedFluentFunctionTerm:0"},
        {"variant": "LiftedArithmeticOperator:0"},
        {"variant": "LiftedStaticFunctionTerm:0"},
        {"variant": 2.0},
    ]
    assert table(dictionaries, "LiftedArithmeticOperator") == [{"variant": "LiftedArithmeticBinaryOperator:1"}]
    assert table(dictionaries, "FluentFunction") == [{"name": "fuel", "arity": 0}]
    assert table(dictionaries, "StaticFunction") == [{"name": "charge", "arity": 0}]


def test_a_sum_of_three_with_a_negation_writes_its_arguments_in_order(tiles):
    # (+ 1 (fuel) (- (charge))) of refuel.
    dictionaries = full_registry()
    serialization.serialize(dictionaries, probe.views(tiles[0], "LiftedMultiOperator")[0])
    assert table(dictionaries, "LiftedMultiOperator") == [
        {"operator": "+", "args": ["LiftedFunctionExpression:0", "LiftedFunctionExpression:1", "LiftedFunctionExpression:2"]}
    ]
    assert table(dictionaries, "LiftedUnaryOperator") == [{"operator": "-", "arg": "LiftedFunctionExpression:3"}]
    assert table(dictionaries, "LiftedFunctionExpression") == [
        {"variant": 1.0},
        {"variant": "LiftedFluentFunctionTerm:0"},
        {"variant": "LiftedArithmeticOperator:0"},
        {"variant": "LiftedStaticFunctionTerm:0"},
    ]


def test_a_ground_condition_writes_its_constraint_operator_expressions_and_facts(tiles):
    ground = tiles[1]
    dictionaries = full_registry()
    assert serialization.serialize(dictionaries, finish_condition(ground)) == "GroundConjunctiveCondition:0"
    assert table(dictionaries, "GroundConjunctiveCondition") == [
        {
            "static_ground_literals": ["GroundStaticLiteral:0"],
            "derived_ground_literals": [],
            "positive_fdr_facts": ["FDRFact:0"],
            "negative_fdr_facts": [],
            "numeric_constraints": ["GroundBooleanOperator:0"],
        }
    ]
    assert table(dictionaries, "GroundBooleanOperator") == [{"variant": "GroundBooleanBinaryOperator:0"}]
    assert table(dictionaries, "GroundBooleanBinaryOperator") == [{"operator": ">=", "lhs": "GroundFunctionExpression:0", "rhs": "GroundFunctionExpression:1"}]
    assert table(dictionaries, "GroundFunctionExpression") == [{"variant": "GroundFluentFunctionTerm:0"}, {"variant": 1.0}]
    assert table(dictionaries, "FluentFunction") == [{"name": "fuel", "arity": 0}]
    # (at home): the fact names the variable of at's atoms, its value the
    # position of (at home) among them, counted from 1.
    [fact] = table(dictionaries, "FDRFact")
    atoms = referenced(dictionaries, fact["fdr_variable"])["atoms"]
    atom = referenced(dictionaries, atoms[fact["value"] - 1])
    binding = referenced(dictionaries, atom["binding"])
    assert referenced(dictionaries, binding["relation"])["name"] == "at"
    assert [referenced(dictionaries, o)["name"] for o in binding["objects"]] == ["home"]
    # (not (adjacent home home)).
    [literal] = table(dictionaries, "GroundStaticLiteral")
    assert literal["polarity"] is False


def test_a_condition_without_parts_writes_five_empty_lists_and_nothing_else(tiles):
    empty = [
        c
        for c in probe.views(tiles[1], "GroundConjunctiveCondition")
        if not any(probe.data_values(c, column) for column in ("positive_fdr_facts", "negative_fdr_facts", "numeric_constraints"))
    ]
    for condition in empty:
        dictionaries = full_registry()
        serialization.serialize(dictionaries, condition)
        [row] = table(dictionaries, type(condition).__name__)
        if not any(row.values()):
            assert list(row.values()) == [[]] * 5
            assert table(dictionaries, "Object") == table(dictionaries, "GroundStaticLiteral") == table(dictionaries, "Variable") == []
            return
    pytest.fail("no condition without parts")


def test_equal_facts_of_all_conditions_share_their_rows(tiles):
    dictionaries = full_registry()
    references = []
    for condition in probe.conditions(tiles[1]):
        serialization.serialize(dictionaries, condition)
    for row in table(dictionaries, "GroundConjunctiveCondition"):
        references += row["positive_fdr_facts"] + row["negative_fdr_facts"]
    facts = table(dictionaries, "FDRFact")
    assert len(references) > len(set(references)) == len(facts)
    assert len({str(fact) for fact in facts}) == len(facts)
    for fact in facts:
        assert 1 <= fact["value"] <= len(referenced(dictionaries, fact["fdr_variable"])["atoms"])


@pytest.mark.parametrize(
    "name, fields, nested, row",
    [
        ("GroundBooleanBinaryOperator", ["operator"], [], {"operator": ">="}),
        ("GroundBooleanOperator", ["nothing"], [], {}),
        ("GroundFunctionExpression", [], [], {}),
        ("FDRFact", ["value"], [], {"value": 1}),
    ],
)
def test_a_selection_writes_no_row_of_an_unselected_column(tiles, name, fields, nested, row):
    dictionaries = Dictionaries()
    serialization.register_table(dictionaries, cls(name), "selected", "s", fields=fields)
    serialization.serialize(dictionaries, sample(tiles, name))
    assert rows(dictionaries, cls(name)) == [row]


@pytest.mark.parametrize(
    "name, registered, missing",
    [
        ("GroundConjunctiveCondition", ["GroundConjunctiveCondition"], ("Data", "planning", "FDRFact", "FluentTag")),
        ("LiftedConjunctiveCondition", ["LiftedConjunctiveCondition", "Variable"], ("Index", "Literal", "LiftedTag", "StaticTag")),
        ("GroundBooleanOperator", ["GroundBooleanOperator"], ("Index", "BinaryOperator", "GroundTag", "BooleanOperatorKind")),
        ("GroundBooleanBinaryOperator", ["GroundBooleanBinaryOperator"], ("Data", "FunctionExpression", "GroundTag")),
        ("LiftedArithmeticOperator", ["LiftedArithmeticOperator"], ("Index", "BinaryOperator", "LiftedTag", "ArithmeticOperatorKind")),
        ("FDRFact", ["FDRFact"], ("Index", "FDRVariable", "FluentTag")),
    ],
)
def test_an_unregistered_nested_type_fails_naming_the_view_type(tiles, name, registered, missing):
    dictionaries = registry(*[(cls(other), other + ":") for other in registered])
    with pytest.raises(ValueError) as error:
        serialization.serialize(dictionaries, sample(tiles, name))
    assert_names_view_of(str(error.value), *missing)
