"""The Data classes of the constructor kinds of every family: defaults, field conversions, references into the record, comparisons."""

import gc
import sys

import duvur
import pytest

from kind_tables import KIND_CASES, TABLES

MAX = 4294967295
VALUE_KINDS = ("polarity", "n", "objects", "concept_or_role")
# The Index classes of every family's fields and kinds: declarations and the
# kinds that refer to them share names, the families share kind names.
INDEX_CLASSES = {table.index_class(kind) for table in TABLES for _, fields in table.KINDS for _, kind in fields if kind not in VALUE_KINDS}
INDEX_CLASSES |= {getattr(table.S, f"{name}Index") for table in TABLES for name in table.NAMES}
O = duvur.formalism.ObjectIndex
F, ST = duvur.formalism.FluentPredicateIndex, duvur.formalism.StaticPredicateIndex
FAMILY_IDS = [kinds.FAMILY for kinds in TABLES]


def number(index):
    """The value of one of ours or of a planning library's index object."""
    return index.value() if callable(index.value) else index.value


def data(kinds, name, **fields):
    record = getattr(kinds.S, f"{name}Data")()
    for field, value in fields.items():
        setattr(record, field, value)
    return record


@pytest.mark.parametrize(("kinds", "name"), KIND_CASES)
def test_defaults(kinds, name):
    record = data(kinds, name)
    assert type(record.index) is getattr(kinds.S, f"{name}Index") and record.index.is_max()
    expected = {"n": 0, "polarity": False, "objects": [], "concept_or_role": None}
    for field, kind in kinds.FIELDS[name]:
        value = getattr(record, field)
        if kind in expected:
            assert value == expected[kind] and type(value) is type(expected[kind])
        else:
            assert type(value) is kinds.index_class(kind) and number(value) == MAX


@pytest.mark.parametrize(("kinds", "name"), KIND_CASES)
def test_index_fields_take_only_their_own_index_class(kinds, name):
    record = data(kinds, name)
    fields = [("index", getattr(kinds.S, f"{name}Index"))]
    fields += [(field, kinds.index_class(kind)) for field, kind in kinds.FIELDS[name] if kind not in VALUE_KINDS]
    for field, own in fields:
        setattr(record, field, own(7))
        for refused in [3, None, *(other(5) for other in INDEX_CLASSES if other is not own)]:
            with pytest.raises(TypeError):
                setattr(record, field, refused)
            assert type(getattr(record, field)) is own and number(getattr(record, field)) == 7


@pytest.mark.parametrize("kinds", TABLES, ids=FAMILY_IDS)
def test_index_fields_refer_into_the_record_and_keep_it_alive(kinds):
    record = kinds.S.ConceptIntersectionData()
    references = sys.getrefcount(record)
    lhs = record.lhs
    assert sys.getrefcount(record) == references + 1
    record.lhs = kinds.index_class("concept")(7)
    assert lhs.value() == 7 and record.rhs.is_max()
    del record
    gc.collect()
    assert lhs.value() == 7
    atomic = kinds.S.BooleanAtomicStateStaticData()
    index = atomic.index
    atomic.index = kinds.S.BooleanAtomicStateStaticIndex(9)
    assert index.value() == 9


@pytest.mark.parametrize("kinds", TABLES, ids=FAMILY_IDS)
def test_polarity_and_n_take_only_their_python_values(kinds):
    atomic = kinds.S.RoleAtomicGoalFluentData()
    for refused in (1, 0, None, "true"):
        with pytest.raises(TypeError):
            atomic.polarity = refused
    atomic.polarity = True
    assert atomic.polarity is True
    restriction = kinds.S.ConceptAtLeastNumberRestrictionData()
    restriction.n = MAX
    for refused in (-1, MAX + 1, None, 2.0):
        with pytest.raises(TypeError):
            restriction.n = refused
    assert restriction.n == MAX


@pytest.mark.parametrize("kinds", TABLES, ids=FAMILY_IDS)
@pytest.mark.parametrize("name", ["ConceptOneOf", "ConceptRoleFillers"])
def test_objects_take_any_sequence_whole_or_not_at_all(kinds, name):
    a, b = O(4), O(2)
    record = data(kinds, name, objects=(a, b, a))
    earlier = record.objects
    assert earlier == [a, b, a] and all(type(item) is O for item in earlier)
    assert earlier is not record.objects and earlier[0] is not record.objects[0]
    for refused in ([a, 5], a, "ab"):
        with pytest.raises(TypeError):
            record.objects = refused
    assert record.objects == [a, b, a]
    record.objects = []
    assert record.objects == [] and earlier == [a, b, a] and earlier[0] == O(4)


@pytest.mark.parametrize("kinds", TABLES, ids=FAMILY_IDS)
@pytest.mark.parametrize("name", ["BooleanNonempty", "NumericalCount"])
def test_concept_or_role_argument(kinds, name):
    C, R = kinds.index_class("concept"), kinds.index_class("role")
    record = data(kinds, name)
    other_family = [table for table in TABLES if table is not kinds][0]
    for refused in (None, 3, 5, "c", kinds.S.ConceptBotIndex(1), O(1), other_family.index_class("concept")(1)):
        with pytest.raises(TypeError):
            record.arg = refused
        assert record.arg is None
    record.arg = C(7)
    held = record.arg
    assert type(held) is C and held.value() == 7
    record.arg = C(MAX)
    assert held.value() == MAX and record.arg.is_max()
    record.arg = R(0)
    assert type(record.arg) is R and record.arg.value() == 0
    # Read by reference: an object read before a switch of the alternative shows
    # the new value under its old class, and keeps the record alive.
    assert type(held) is C and held.value() == 0
    with pytest.raises(TypeError):
        record.arg = None
    assert type(record.arg) is R
    del record
    gc.collect()
    assert held.value() == 0


def orders(kinds):
    """(kind, fields of the lesser record, fields of the greater one)."""
    C, R = kinds.index_class("concept"), kinds.index_class("role")
    return [
        ("ConceptIntersection", {"lhs": C(1), "rhs": C(9)}, {"lhs": C(2), "rhs": C(0)}),
        ("ConceptIntersection", {"lhs": C(1), "rhs": C(2)}, {"lhs": C(1), "rhs": C(3)}),
        ("ConceptIntersection", {"lhs": C(5)}, {}),
        ("ConceptAtomicGoalFluent", {"predicate": F(1)}, {"predicate": F(1), "polarity": True}),
        ("ConceptAtomicStateStatic", {"predicate": ST(1), "polarity": True}, {"predicate": ST(2)}),
        ("ConceptAtLeastNumberRestriction", {"n": 1, "role": R(9)}, {"n": 2, "role": R(0)}),
        ("ConceptAtLeastNumberRestriction", {"n": 0}, {"n": MAX}),
        ("ConceptQualifiedExactNumberRestriction", {"n": 1, "role": R(1), "concept": C(5)}, {"n": 1, "role": R(1), "concept": C(6)}),
        ("ConceptRoleFillers", {"role": R(1), "objects": [O(9)]}, {"role": R(2), "objects": []}),
        ("ConceptRoleFillers", {"objects": [O(1), O(2)]}, {"objects": [O(1), O(2), O(0)]}),
        ("ConceptRoleFillers", {"objects": [O(1), O(2), O(9)]}, {"objects": [O(1), O(3)]}),
        ("ConceptOneOf", {"objects": []}, {"objects": [O(0)]}),
        ("ConceptOneOf", {"objects": [O(1), O(2)]}, {"objects": [O(2), O(1)]}),
        ("ConceptNominal", {"object": O(0)}, {"object": O(MAX)}),
        ("RoleInverse", {"arg": R(3)}, {"arg": R(5)}),
        ("RoleInverse", {"arg": R(5)}, {}),
        ("RoleRestriction", {"lhs": R(0), "rhs": C(8)}, {"lhs": R(1), "rhs": C(0)}),
        ("BooleanNonempty", {}, {"arg": C(0)}),
        ("BooleanNonempty", {"arg": C(MAX)}, {"arg": R(0)}),
        ("BooleanNonempty", {"arg": C(9)}, {"arg": R(0)}),
        ("BooleanNonempty", {"arg": R(3)}, {"arg": R(4)}),
        ("NumericalCount", {}, {"arg": R(0)}),
        ("NumericalCount", {"arg": C(MAX)}, {"arg": R(0)}),
        ("NumericalDistance", {"lhs": C(1), "mid": R(9), "rhs": C(9)}, {"lhs": C(1), "mid": R(10), "rhs": C(0)}),
        ("NumericalDistance", {"lhs": C(1), "mid": R(9), "rhs": C(9)}, {"lhs": C(2), "mid": R(0), "rhs": C(0)}),
    ]


@pytest.mark.parametrize(
    ("kinds", "name", "low", "high"),
    [pytest.param(kinds, *case, id=f"{kinds.FAMILY}-{case[0]}-{position}") for kinds in TABLES for position, case in enumerate(orders(kinds))],
)
def test_records_order_by_their_fields_in_declaration_order(kinds, name, low, high):
    lesser, greater = data(kinds, name, **low), data(kinds, name, **high)
    assert lesser < greater and lesser <= greater and greater > lesser and greater >= lesser
    assert lesser != greater and not greater < lesser and not lesser >= greater


@pytest.mark.parametrize(("kinds", "name"), KIND_CASES)
def test_records_compare_without_their_index(kinds, name):
    first, second = data(kinds, name), data(kinds, name)
    first.index = getattr(kinds.S, f"{name}Index")(1)
    assert first == second and first <= second and first >= second and not first < second and not first > second


@pytest.mark.parametrize("kinds", TABLES, ids=FAMILY_IDS)
def test_records_of_other_classes_never_compare(kinds):
    S = kinds.S
    assert S.ConceptIntersectionData() != S.ConceptUnionData() and S.ConceptBotData() != S.ConceptTopData()
    assert S.ConceptTopData() != 5
    other_family = [table.S for table in TABLES if table is not kinds][0]
    assert S.ConceptTopData() != other_family.ConceptTopData()
    for other in (S.ConceptUnionData(), 5, other_family.ConceptIntersectionData()):
        with pytest.raises(TypeError):
            S.ConceptIntersectionData() < other
