"""Rows of numeric, conditional and conjunctive effects, actions, axioms and
their bindings, the metric, the domain and both tasks."""

import re

import _planning_probe as probe
import duvur
import pytest
from planning_helpers import load
from redozurarov.serialization import Dictionaries
from serialization_helpers import PLANNING_TABLES, assert_names_view_of, cls, full_registry, referenced, registry, rows, table
from vurevoz._vurevoz import serialization

REFERENCE = re.compile(r"([A-Za-z]+):(\d+)")


def references_in(value):
    """Every reference text inside a row value."""
    if isinstance(value, str):
        if match := REFERENCE.fullmatch(value):
            yield match.group(1), int(match.group(2))
    elif isinstance(value, list):
        for item in value:
            yield from references_in(item)


def check_references(dictionaries):
    """Every row is written and every reference names a written row of the
    table its prefix names; the number of rows checked."""
    tables = {name: table(dictionaries, name) for name, _ in PLANNING_TABLES}
    checked = 0
    for name, rows_ in tables.items():
        for row in rows_:
            assert isinstance(row, dict), name
            checked += 1
            for value in row.values():
                for target, row_id in references_in(value):
                    assert row_id < len(tables[target]) and isinstance(tables[target][row_id], dict), (name, target, row_id)
    return checked


@pytest.mark.parametrize("domain, tag", [("tiles", "Lifted"), ("tiles", "Ground"), ("gripper", "Ground")])
def test_a_task_fills_every_table_it_names_and_every_reference_resolves(domain, tag):
    task = load(domain, "p1.pddl")
    if tag == "Ground":
        task = duvur.ground(task)
    dictionaries = full_registry()
    reference = serialization.serialize(dictionaries, task.get_task())
    assert reference == f"{tag}Task:0"
    assert check_references(dictionaries) > 50
    row = referenced(dictionaries, reference)
    assert row["name"] == f"{domain}-1"
    domain_row = referenced(dictionaries, row["domain"])
    assert domain_row["name"] == domain
    actions = {referenced(dictionaries, action)["name"] for action in domain_row["actions"]}
    assert actions == ({"move", "rest", "refuel", "finish"} if domain == "tiles" else {"move", "pick", "drop"})
    objects = {referenced(dictionaries, o)["name"] for o in row["objects"]}
    constants = {referenced(dictionaries, o)["name"] for o in domain_row["constants"]}
    assert (objects, constants) == (({"a", "b"}, {"home"}) if domain == "tiles" else ({"rooma", "roomb", "ball1"}, {"left", "right"}))
    if tag == "Ground":
        assert len(row["ground_actions"]) == len(table(dictionaries, "GroundAction")) > 0
        assert len(row["fdr_variables"]) == len(table(dictionaries, "FluentFDRVariable"))


def test_metric_and_optional_columns(tiles):
    dictionaries = full_registry()
    tiles_task = referenced(dictionaries, serialization.serialize(dictionaries, tiles[1].get_task()))
    metric = referenced(dictionaries, tiles_task["metric"])
    assert metric["optimization_direction"] == "minimize"
    expression = referenced(dictionaries, metric["function_expression"])
    assert referenced(dictionaries, referenced(dictionaries, referenced(dictionaries, expression["variant"])["binding"])["relation"]) == {
        "name": "total-cost",
        "arity": 0,
    }
    assert referenced(dictionaries, tiles_task["domain"])["auxiliary_function"] == "AuxiliaryFunction:0"
    assert referenced(dictionaries, tiles_task["auxiliary_ground_function_term_value"])["value"] == 0.0
    # Gripper has no metric, no auxiliary function and no axioms.
    gripper = duvur.ground(load("gripper", "p1.pddl"))
    row = referenced(dictionaries, serialization.serialize(dictionaries, gripper.get_task()))
    assert (row["metric"], row["auxiliary_ground_function_term_value"], row["axioms"], row["ground_axioms"]) == (None, None, [], [])
    domain = referenced(dictionaries, row["domain"])
    assert (domain["auxiliary_function"], domain["axioms"], domain["derived_predicates"]) == (None, [], [])


def test_tasks_of_one_domain_name_one_domain_row_and_a_task_is_written_once(tiles):
    lifted, ground = tiles
    dictionaries = full_registry()
    first = serialization.serialize(dictionaries, lifted.get_task())
    count = sum(len(table(dictionaries, name)) for name, _ in PLANNING_TABLES)
    assert serialization.serialize(dictionaries, lifted.get_task()) == first
    assert sum(len(table(dictionaries, name)) for name, _ in PLANNING_TABLES) == count
    serialization.serialize(dictionaries, ground.get_task())
    serialization.serialize(dictionaries, lifted.domain.get_domain())
    assert table(dictionaries, "Domain")[0]["name"] == "tiles" and len(table(dictionaries, "Domain")) == 1
    assert table(dictionaries, "LiftedTask")[0]["domain"] == table(dictionaries, "GroundTask")[0]["domain"] == "Domain:0"


@pytest.mark.parametrize(
    "name, fields, missing, keys",
    [
        ("GroundTask", ["goal", "name"], ["Domain", "FluentFunction"], ["name", "goal"]),
        ("GroundAction", ["condition"], ["ActionBinding", "GroundConditionalEffect"], ["condition"]),
        ("LiftedAction", ["name", "original_arity"], ["Variable", "LiftedConjunctiveCondition"], ["name", "original_arity"]),
    ],
)
def test_a_selection_writes_its_keys_and_needs_no_table_of_an_unselected_column(tiles, name, fields, missing, keys):
    dictionaries = registry(*[(cls(other), other + ":") for other, _ in PLANNING_TABLES if other not in missing and other != name])
    serialization.register_table(dictionaries, cls(name), "selected", "s", fields=fields)
    owner = tiles[1] if name.startswith("Ground") else tiles[0]
    value = owner.get_task() if name.endswith("Task") else probe.views(owner, name)[-1]
    serialization.serialize(dictionaries, value)
    [row] = rows(dictionaries, cls(name))
    assert list(row) == keys


def test_a_ground_action_writes_its_row_then_binding_then_condition_then_effects(tiles):
    action = probe.views(tiles[1], "GroundAction")[0]
    dictionaries = full_registry()
    assert serialization.serialize(dictionaries, action) == "GroundAction:0"
    [row] = table(dictionaries, "GroundAction")
    assert row["binding"] == "ActionBinding:0"
    assert row["condition"] == "GroundConjunctiveCondition:0"
    assert row["effects"] == [f"GroundConditionalEffect:{i}" for i in range(len(row["effects"]))]
    # The conditions of the effects come after the action's own.
    effect_conditions = [referenced(dictionaries, effect)["condition"] for effect in row["effects"]]
    assert all(int(condition.split(":")[1]) > 0 for condition in effect_conditions)
    binding = referenced(dictionaries, row["binding"])
    lifted = referenced(dictionaries, binding["relation"])
    assert len(binding["objects"]) == lifted["original_arity"] == len(lifted["variables"])
    # One binding row whichever way the binding arrives.
    assert serialization.serialize(dictionaries, probe.binding_of(action)) == "ActionBinding:0"


def test_applicable_actions_are_action_bindings_with_their_lifted_action(tiles):
    ground = tiles[1]
    search = duvur.GroundSearchTask(ground)
    state = duvur.GroundStateRepository(search).get_initial_state()
    generator = duvur.GroundSuccessorGenerator(search, duvur.ExecutionContext())
    dictionaries = full_registry()
    names = []
    for binding in generator.get_applicable_actions(state):
        row = referenced(dictionaries, serialization.serialize(dictionaries, binding))
        names.append((referenced(dictionaries, row["relation"])["name"], [referenced(dictionaries, o)["name"] for o in row["objects"]]))
    assert ("move", ["b", "a"]) in names


def test_effects_write_operator_values_and_null_for_a_missing_auxiliary_effect(tiles):
    dictionaries = full_registry()
    for effect in probe.views(tiles[0], "LiftedConjunctiveEffect"):
        serialization.serialize(dictionaries, effect)
    effects = table(dictionaries, "LiftedConjunctiveEffect")
    assert any(row["auxiliary_numeric_effect"] is None and row["numeric_effects"] == [] for row in effects)
    assert {row["variant"] for row in table(dictionaries, "LiftedFluentNumericEffectOperator")} <= {f"LiftedFluentNumericEffect:{i}" for i in range(10)}
    operators = {row["operator"] for row in table(dictionaries, "LiftedFluentNumericEffect")}
    assert operators == {"decrease", "increase"}
    assert {row["operator"] for row in table(dictionaries, "LiftedAuxiliaryNumericEffect")} == {"increase"}


@pytest.mark.parametrize(
    "name, registered, missing",
    [
        ("LiftedTask", ["LiftedTask"], ("Index", "planning", "Domain")),
        ("GroundAction", ["GroundAction"], ("Index", "RelationBinding", "Action", "LiftedTag", "ObjectTag")),
        ("GroundAxiom", ["GroundAxiom", "AxiomBinding"], ("Index", "Axiom", "LiftedTag")),
        ("Metric", ["Metric"], ("Data", "FunctionExpression", "GroundTag")),
    ],
)
def test_an_unregistered_nested_type_fails_naming_the_view_type(tiles, name, registered, missing):
    dictionaries = registry(*[(cls(other), other + ":") for other in registered])
    owner = tiles[1] if name.startswith("Ground") else tiles[0]
    value = owner.get_task() if name.endswith("Task") else probe.views(owner, name)[0]
    with pytest.raises(ValueError) as error:
        serialization.serialize(dictionaries, value)
    assert_names_view_of(str(error.value), *missing)


def test_enumerators_are_not_serializable_on_their_own():
    for member in (duvur.formalism.NumericEffectOperatorKind.INCREASE, duvur.formalism.OptimizationDirection.MINIMIZE):
        with pytest.raises(TypeError, match="this native type does not support serialization"):
            serialization.serialize(Dictionaries(), member)
