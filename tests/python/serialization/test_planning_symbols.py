"""Rows of the planning formalism's symbols, atoms, literals, terms, functions,
function terms and values, and of the predicate and function bindings."""

import gc

import _planning_probe as probe
import duvur
import pytest
from planning_helpers import load
from redozurarov.serialization import Dictionaries
from serialization_helpers import PLANNING_TABLES, assert_names_view_of, cls, full_registry, referenced, registry, rows, sample, table
from vurevoz._vurevoz import serialization


@pytest.mark.parametrize("name, columns", PLANNING_TABLES, ids=[name for name, _ in PLANNING_TABLES])
def test_each_type_writes_its_columns_in_schema_order(tiles, name, columns):
    dictionaries = full_registry()
    value = sample(tiles, name)
    assert type(value) is cls(name)
    assert serialization.serialize(dictionaries, value) == name + ":0"
    assert serialization.serialize(dictionaries, value) == name + ":0"
    assert list(table(dictionaries, name)[0]) == columns


def test_rows_are_numbered_in_pre_order_and_a_variable_term_writes_its_number(tiles):
    # (adjacent ?c home) of the axiom of near-home, the last lifted static atom
    # the task reads: a variable, then a constant.
    atom = probe.views(tiles[0], "LiftedStaticAtom")[-1]
    dictionaries = full_registry()
    assert serialization.serialize(dictionaries, atom) == "LiftedStaticAtom:0"
    assert table(dictionaries, "LiftedStaticAtom") == [{"predicate": "StaticPredicate:0", "terms": ["TermData:0", "TermData:1"]}]
    assert table(dictionaries, "StaticPredicate") == [{"name": "adjacent", "arity": 2}]
    assert table(dictionaries, "TermData") == [{"variant": 0}, {"variant": "Object:0"}]
    assert table(dictionaries, "Object") == [{"name": "home"}]
    assert table(dictionaries, "Variable") == []


@pytest.mark.parametrize("domain", ["gripper", "tiles"])
def test_ground_atoms_read_back_with_the_names_of_their_predicates_and_objects(domain):
    task = duvur.ground(load(domain, "p1.pddl"))
    dictionaries = full_registry()
    texts = set()
    for kind in ("Static", "Fluent", "Derived"):
        predicates = {p.get_index(): p.get_name() for p in probe.views(task, f"{kind}Predicate")}
        for atom in probe.views(task, f"Ground{kind}Atom"):
            binding = referenced(dictionaries, serialization.serialize(dictionaries, atom))["binding"]
            row = referenced(dictionaries, binding)
            names = [referenced(dictionaries, object_)["name"] for object_ in row["objects"]]
            expected = probe.binding_of(atom)
            assert (referenced(dictionaries, row["relation"])["name"], names) == (predicates[expected.get_relation()], expected.get_object_names())
            texts.add("(" + " ".join([predicates[expected.get_relation()], *names]) + ")")
    if domain == "gripper":
        assert {"(at-robby rooma)", "(free left)", "(at ball1 rooma)", "(room roomb)"} <= texts
    else:
        assert {"(at b)", "(near-home a)", "(adjacent a home)", "(done)"} <= texts


def test_a_constant_reached_from_the_domain_and_from_the_task_has_one_row(tiles):
    lifted, ground = tiles
    dictionaries = full_registry()
    serialization.serialize(dictionaries, probe.views(lifted, "LiftedStaticAtom")[-1])
    homes = [o for o in probe.views(ground, "Object") if o.get_name() == "home"]
    assert len(homes) == 1
    assert serialization.serialize(dictionaries, homes[0]) == "Object:0"
    for atom in probe.views(ground, "GroundStaticAtom"):
        serialization.serialize(dictionaries, atom)
    names = [row["name"] for row in table(dictionaries, "Object")]
    assert sorted(names) == ["a", "b", "home"]
    # Ground and lifted atoms of one predicate kind are separate tables.
    assert len(table(dictionaries, "LiftedStaticAtom")) == 1


def test_a_term_list_with_one_object_twice_has_two_equal_references_and_one_term_row(tiles):
    # (adjacent home home) of the finish action.
    dictionaries = full_registry()
    for atom in probe.views(tiles[0], "LiftedStaticAtom"):
        serialization.serialize(dictionaries, atom)
    twice = [row["terms"] for row in table(dictionaries, "LiftedStaticAtom") if len(set(row["terms"])) == 1 < len(row["terms"])]
    assert len(twice) == 1
    assert referenced(dictionaries, twice[0][0]) == {"variant": "Object:0"}
    assert table(dictionaries, "Object") == [{"name": "home"}]
    terms = table(dictionaries, "TermData")
    assert len(terms) == len({str(row) for row in terms})


def test_literals_of_one_atom_share_its_row_and_write_polarity_as_a_bool(tiles):
    lifted, _ = tiles
    dictionaries = full_registry()
    literals = probe.views(lifted, "LiftedFluentLiteral")
    for literal in literals:
        serialization.serialize(dictionaries, literal)
    rows_ = table(dictionaries, "LiftedFluentLiteral")
    assert len(rows_) == len(literals)
    assert {type(row["polarity"]) for row in rows_} == {bool}
    assert {row["polarity"] for row in rows_} == {True, False}
    # (not (at ?from)) and (at ?to) name atoms of their own; (at ?from) of the
    # precondition and of the delete effect one atom row.
    atoms = [row["atom"] for row in rows_]
    assert len(set(atoms)) == len(table(dictionaries, "LiftedFluentAtom")) < len(atoms)


def test_function_rows_and_values_keep_their_kind(tiles):
    lifted, ground = tiles
    dictionaries = full_registry()
    for kind in ("Static", "Fluent", "Auxiliary"):
        for value in probe.views(ground, f"Ground{kind}FunctionTermValue"):
            serialization.serialize(dictionaries, value)
        for term in probe.views(lifted, f"Lifted{kind}FunctionTerm"):
            serialization.serialize(dictionaries, term)
    assert table(dictionaries, "StaticFunction") == [{"name": "distance", "arity": 2}, {"name": "charge", "arity": 0}]
    assert table(dictionaries, "FluentFunction") == [{"name": "fuel", "arity": 0}]
    assert table(dictionaries, "AuxiliaryFunction") == [{"name": "total-cost", "arity": 0}]
    assert sorted(row["value"] for row in table(dictionaries, "GroundStaticFunctionTermValue")) == [1.0, 1.0, 2.0, 2.0, 3.0]
    assert table(dictionaries, "GroundFluentFunctionTermValue") == [{"function_term": "GroundFluentFunctionTerm:0", "value": 5.0}]
    assert table(dictionaries, "FluentFunctionBinding") == [{"relation": "FluentFunction:0", "objects": []}]
    # A function named by a value's term and by a lifted term has one row.
    assert [row["function"] for row in table(dictionaries, "LiftedStaticFunctionTerm")] == ["StaticFunction:0", "StaticFunction:1"]


@pytest.mark.parametrize(
    "name, fields, nested, row",
    [
        ("StaticPredicateBinding", ["relation"], ["StaticPredicate"], {"relation": "StaticPredicate:0"}),
        ("StaticPredicateBinding", ["objects", "relation"], ["StaticPredicate", "Object"], {"relation": "StaticPredicate:0", "objects": ["Object:0"]}),
        ("GroundStaticAtom", [], [], {}),
        ("GroundStaticAtom", ["predicate", "terms"], [], {}),
        ("StaticPredicate", ["arity", "arity"], [], {"arity": 2}),
        ("GroundStaticFunctionTermValue", ["value"], [], {"value": 1.0}),
    ],
)
def test_a_selection_writes_its_columns_in_schema_order_and_looks_nothing_else_up(tiles, name, fields, nested, row):
    # Only the selected type's table and the tables of the selected columns.
    dictionaries = Dictionaries()
    serialization.register_table(dictionaries, cls(name), "selected", "s", fields=fields)
    for other in nested:
        serialization.register_table(dictionaries, cls(other), other, other + ":")
    serialization.serialize(dictionaries, sample(tiles, name))
    assert rows(dictionaries, cls(name)) == [row]
    assert list(rows(dictionaries, cls(name))[0]) == list(row)


def object_term(tiles):
    return probe.terms_of(probe.views(tiles[0], "LiftedStaticAtom")[-1])[1]


@pytest.mark.parametrize(
    "value, registered, missing",
    [
        ("GroundStaticAtom", [], ("Atom", "GroundTag", "StaticTag")),
        ("GroundStaticAtom", ["GroundStaticAtom"], ("RelationBinding", "Predicate", "StaticTag", "ObjectTag")),
        ("StaticPredicateBinding", ["StaticPredicateBinding", "StaticPredicate"], ("Object", "ObjectTag")),
        (object_term, ["TermData"], ("Object", "ObjectTag")),
        ("LiftedStaticAtom", ["LiftedStaticAtom"], ("Predicate", "StaticTag")),
        ("GroundFluentFunctionTermValue", ["GroundFluentFunctionTermValue"], ("FunctionTerm", "GroundTag", "FluentTag")),
    ],
)
def test_an_unregistered_nested_type_fails_naming_the_view_type(tiles, value, registered, missing):
    dictionaries = registry(*[(cls(name), name + ":") for name in registered])
    value = sample(tiles, value) if isinstance(value, str) else value(tiles)
    with pytest.raises(ValueError) as error:
        serialization.serialize(dictionaries, value)
    assert_names_view_of(str(error.value), *missing)
    with pytest.raises(RuntimeError, match="Serialization failed; create a new dictionary registry"):
        serialization.serialize(dictionaries, value)


def test_rows_of_a_dropped_task_stay_and_a_new_task_gets_rows_of_its_own():
    # The registry keeps what its keys refer into alive: dropping the task
    # between two serializations into one registry reads no freed memory.
    dictionaries = full_registry()
    task = duvur.ground(load("tiles", "p1.pddl"))
    for atom in probe.views(task, "GroundStaticAtom"):
        serialization.serialize(dictionaries, atom)
    first = len(table(dictionaries, "GroundStaticAtom"))
    del task, atom
    gc.collect()
    task = duvur.ground(load("tiles", "p1.pddl"))
    references = [serialization.serialize(dictionaries, atom) for atom in probe.views(task, "GroundStaticAtom")]
    assert references == [f"GroundStaticAtom:{first + i}" for i in range(first)]
    assert len(table(dictionaries, "Object")) == 6
