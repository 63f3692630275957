"""The Index and Data classes of `kr.dl.base.grammar` and `kr.dl.base.cnf_grammar`: registration
order, the index recipe, non-terminals, constructor-or-non-terminal handles, category handles
and the kind records, over both families."""

import gc

import duvur
import pytest
from dl_helpers import check_category_data_class
from dl_kinds import BASE
from grammar_kinds import CATEGORIES, MODULES, G, N, child_index_class, expected_registration, over_modules, registered_names
from vurevoz._vurevoz import kr

MAX = 4294967295
O = duvur.formalism.ObjectIndex


@over_modules
def test_registration_order(module):
    assert registered_names(module) == expected_registration(module)


def test_three_distinct_repository_classes():
    assert len({G.ConstructorRepository, N.ConstructorRepository, kr.dl.base.semantics.ConstructorRepository}) == 3


INDEX_CLASSES = [(module, name) for module in MODULES for name in registered_names(module) if name.endswith("Index")]


@pytest.mark.parametrize(("module", "name"), INDEX_CLASSES, ids=[f"{module.__name__.rsplit('.', 1)[1]}.{name}" for module, name in INDEX_CLASSES])
def test_index_recipe(module, name):
    index_class = getattr(module, name)
    assert repr(index_class()) == f"{name}(4294967295)" and repr(index_class(12)) == f"{name}(12)"
    assert index_class().is_max() and index_class.MAX() == MAX and index_class.max() == index_class(MAX)
    seven = index_class(index=7)
    assert seven.value() == int(seven) == hash(seven) == 7 and index_class(0) < seven < index_class()
    assert [10, 20][index_class(1)] == 20 and len(range(index_class(3))) == 3
    assert len({index_class(5), index_class(5)}) == 1
    for refused in (-1, 2**32, None):
        with pytest.raises(TypeError):
            index_class(refused)


def test_index_classes_of_two_kinds_or_submodules_never_compare():
    for first, second in (
        (N.ConceptBotIndex(3), N.ConceptTopIndex(3)),
        (G.ConceptIndex(3), N.ConceptIndex(3)),
        (G.ConceptNonTerminalIndex(3), N.ConceptNonTerminalIndex(3)),
    ):
        assert first != second
        with pytest.raises(TypeError):
            first < second


NON_TERMINALS = [(module, category) for module in MODULES for category in CATEGORIES]
over_non_terminals = pytest.mark.parametrize(("module", "category"), NON_TERMINALS, ids=[f"{m.__name__.rsplit('.', 1)[1]}.{c}" for m, c in NON_TERMINALS])


def non_terminal(module, category, name, index=None):
    record = getattr(module, f"{category}NonTerminalData")()
    record.name = name
    if index is not None:
        record.index = getattr(module, f"{category}NonTerminalIndex")(index)
    return record


@over_non_terminals
def test_non_terminal_records_are_their_names(module, category):
    record = getattr(module, f"{category}NonTerminalData")()
    index_class = getattr(module, f"{category}NonTerminalIndex")
    assert type(record.index) is index_class and record.index.is_max() and record.name == ""
    # Equal names are one non-terminal whatever the indices; records are unhashable.
    assert non_terminal(module, category, "x", 1) == non_terminal(module, category, "x", 2)
    assert not non_terminal(module, category, "x", 1) < non_terminal(module, category, "x", 2)
    with pytest.raises(TypeError):
        hash(record)
    index = record.index
    record.index = index_class(7)
    assert index.value() == 7
    # Every byte is kept: inline (15 bytes) and outside the record (16), with a NUL too.
    for name in ("a" * 15, "b" * 16, "ab\x00c", "é" * 9 + "\x00x", "my concept (x)"):
        record.name = name
        assert record.name == name
    assert non_terminal(module, category, "ab\x00c") != non_terminal(module, category, "ab")
    for refused in (b"x", None, 5, "\udc80"):
        with pytest.raises(TypeError):
            record.name = refused
        assert record.name == "my concept (x)"
    del record
    gc.collect()
    assert index.value() == 7


@over_modules
def test_non_terminal_names_order_by_signed_bytes(module):
    names = ["b", "ab", "é", "B", "a", ""]
    ordered = sorted(non_terminal(module, "Concept", name) for name in names)
    assert [record.name for record in ordered] == ["", "é", "B", "a", "ab", "b"]
    assert non_terminal(module, "Role", "é") < non_terminal(module, "Role", "a") <= non_terminal(module, "Role", "a")


@pytest.mark.parametrize("category", CATEGORIES)
def test_constructor_or_non_terminal_records(category):
    data_class = getattr(G, f"{category}ConstructorOrNonTerminalData")
    constructor, name = getattr(G, f"{category}Index"), getattr(G, f"{category}NonTerminalIndex")
    record = data_class()
    assert record.variant is None and type(record.index) is getattr(G, f"{category}ConstructorOrNonTerminalIndex")
    record.variant = constructor(7)
    held = record.variant
    assert type(held) is constructor and held.value() == 7
    other = data_class()
    other.variant = name(0)
    assert type(other.variant) is name and record < other and data_class() < record and data_class() == data_class()
    other_category = "Role" if category != "Role" else "Concept"
    for refused in (
        None,
        5,
        getattr(G, f"{other_category}Index")(1),
        getattr(N, f"{category}NonTerminalIndex")(1),
        getattr(G, f"{category}ConstructorOrNonTerminalIndex")(1),
    ):
        with pytest.raises(TypeError):
            record.variant = refused
        assert type(record.variant) is constructor and record.variant.value() == 7
    # The value is read in place and keeps the record alive.
    record.variant = constructor(MAX)
    del record
    gc.collect()
    assert held.value() == MAX
    with pytest.raises(TypeError):
        hash(other)


def test_grammar_category_records_hold_a_settable_kind():
    count, distance = G.NumericalData(), G.NumericalData()
    count.variant, distance.variant = G.NumericalCountIndex(3), G.NumericalDistanceIndex(3)
    assert count != distance and count < distance
    concept = G.ConceptData()
    assert concept.variant is None and concept.index.is_max()
    concept.variant = G.ConceptTopIndex(5)
    held = concept.variant
    concept.variant = G.ConceptTopIndex(7)
    assert type(held) is G.ConceptTopIndex and held.value() == 7
    concept.variant = G.ConceptNominalIndex(0)
    assert type(concept.variant) is G.ConceptNominalIndex
    for refused in (G.RoleUniversalIndex(1), N.ConceptTopIndex(1), G.ConceptIndex(1), 5, None):
        with pytest.raises(TypeError):
            concept.variant = refused
        assert type(concept.variant) is G.ConceptNominalIndex
    bot, top = G.ConceptData(), G.ConceptData()
    bot.variant, top.variant = G.ConceptBotIndex(9), G.ConceptTopIndex(0)
    assert G.ConceptData() < bot < top


@pytest.mark.parametrize("category", CATEGORIES)
def test_normal_form_category_records_hold_only_their_index(category):
    check_category_data_class(getattr(N, f"{category}Data"), getattr(N, f"{category}Index"), getattr(G, f"{category}Index"))


def kind_record(module, name, **fields):
    record = getattr(module, f"{name}Data")()
    for field, value in fields.items():
        setattr(record, field, value)
    return record


@over_modules
@pytest.mark.parametrize("name", BASE.names)
def test_kind_record_defaults_and_children(module, name):
    record = kind_record(module, name)
    assert type(record.index) is getattr(module, f"{name}Index") and record.index.is_max()
    with pytest.raises(TypeError):
        hash(record)
    for field, kind in BASE.fields[name]:
        value = getattr(record, field)
        if kind in ("concept", "role"):
            own, other = child_index_class(module, kind), child_index_class(module, "role" if kind == "concept" else "concept")
            assert type(value) is own and value.is_max()
            other_module = N if module is G else G
            for refused in (other(1), child_index_class(other_module, kind)(1), 1, None):
                with pytest.raises(TypeError):
                    setattr(record, field, refused)
            setattr(record, field, own(4))
            assert getattr(record, field).value() == 4
        elif kind == "concept_or_role":
            assert value is None
        elif kind not in ("static", "fluent", "derived", "object"):
            assert value == {"n": 0, "polarity": False, "objects": []}[kind]


@over_modules
def test_kind_record_fields(module):
    assert {"lhs", "rhs"} <= set(dir(module.ConceptValueRestrictionData)) and not {"role", "concept"} & set(dir(module.ConceptValueRestrictionData))
    # A concept child 7 orders before a role child 0.
    concept, role = child_index_class(module, "concept"), child_index_class(module, "role")
    assert kind_record(module, "BooleanNonempty", arg=concept(7)) < kind_record(module, "BooleanNonempty", arg=role(0))
    assert kind_record(module, "NumericalCount") < kind_record(module, "NumericalCount", arg=concept(0))
    assert type(kind_record(module, "NumericalCount", arg=role(2)).arg) is role
    assert kind_record(module, "RoleUniversal") == kind_record(module, "RoleUniversal", index=module.RoleUniversalIndex(3))
    objects = kind_record(module, "ConceptOneOf", objects=(O(2), O(1), O(1)))
    assert objects.objects == [O(2), O(1), O(1)]
    with pytest.raises(TypeError):
        objects.objects = [O(3), 4]
    assert objects.objects == [O(2), O(1), O(1)]
