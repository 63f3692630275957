"""The Data classes of the kinds of every family: defaults, field conversions, references into the record,
comparisons."""

import gc
import sys

import duvur
import pytest
from dl_kinds import BASE, EXT, FAMILIES, UNS, kind_rows, kinds

MAX = 4294967295
O = duvur.formalism.ObjectIndex
# The Index classes of every family's fields and kinds: declarations and the
# kinds that refer to them share names, the families share kind names.
INDEX_CLASSES = {family.index_class(kind) for family in FAMILIES for kind in family.index_kinds}
INDEX_CLASSES |= {getattr(family.semantics, f"{name}Index") for family in FAMILIES for name in family.names}


def number(index):
    """The value of one of ours or of a planning library's index object."""
    return index.value() if callable(index.value) else index.value


def value(family, kind, raw):
    """The Python value of a field of value kind `kind` given as `raw`: a number
    for an index, a list of numbers for objects, (category, number) for a
    concept-or-role argument, else the value itself."""
    if kind in family.index_kinds:
        return family.index_class(kind)(raw)
    if kind == "objects":
        return [O(item) for item in raw]
    if kind == "concept_or_role":
        return family.index_class(raw[0])(raw[1])
    return raw


def data(family, name, **fields):
    record = getattr(family.semantics, f"{name}Data")()
    kinds_of = dict(family.fields[name])
    for field, raw in fields.items():
        setattr(record, field, value(family, kinds_of[field], raw))
    return record


@pytest.mark.parametrize(("family", "name"), kinds())
def test_defaults(family, name):
    record = data(family, name)
    assert type(record.index) is getattr(family.semantics, f"{name}Index") and record.index.is_max()
    expected = {"n": 0, "number": 0, "polarity": False, "truth": False, "objects": [], "concept_or_role": None}
    for field, kind in family.fields[name]:
        read = getattr(record, field)
        if kind in expected:
            assert read == expected[kind] and type(read) is type(expected[kind])
        else:
            assert type(read) is family.index_class(kind) and number(read) == MAX


@pytest.mark.parametrize(("family", "name"), kinds())
def test_index_fields_take_only_their_own_index_class(family, name):
    S = family.semantics
    record = data(family, name)
    own_index = getattr(S, f"{name}Index")
    fields = [("index", own_index)]
    fields += [(field, family.index_class(kind)) for field, kind in family.fields[name] if kind in family.index_kinds]
    for field, own in fields:
        setattr(record, field, own(7))
        for refused in [3, None, *(other(5) for other in INDEX_CLASSES if other is not own)]:
            with pytest.raises(TypeError):
                setattr(record, field, refused)
            assert type(getattr(record, field)) is own and number(getattr(record, field)) == 7


@pytest.mark.parametrize(
    ("family", "name"),
    [
        (BASE, "ConceptIntersection"),
        (EXT, "ConceptIntersection"),
        (UNS, "RoleComposition"),
        (UNS, "BooleanEq"),
        (UNS, "NumericalAdd"),
    ],
    ids=str,
)
def test_index_fields_refer_into_the_record_and_keep_it_alive(family, name):
    record = data(family, name)
    references = sys.getrefcount(record)
    lhs = record.lhs
    assert sys.getrefcount(record) == references + 1
    record.lhs = type(lhs)(7)
    assert lhs.value() == 7 and record.rhs.is_max()
    index = record.index
    record.index = type(index)(9)
    assert index.value() == 9
    del record
    gc.collect()
    assert lhs.value() == 7 and index.value() == 9


# (value kind, accepted values, refused values): the plain fields.
PLAIN_FIELDS = {
    "polarity": ([True, False], [1, 0, None, "true"]),
    "truth": ([True, False], [1, 0, None, "true"]),
    "n": ([MAX, 0], [-1, MAX + 1, None, 2.0, "1"]),
    "number": ([MAX, 0], [-1, MAX + 1, None, 2.0, "1"]),
}


@pytest.mark.parametrize(("family", "name"), kinds())
def test_plain_fields_take_only_their_python_values(family, name):
    record = data(family, name)
    for field, kind in family.fields[name]:
        if kind not in PLAIN_FIELDS:
            continue
        accepted, refused = PLAIN_FIELDS[kind]
        for item in accepted:
            setattr(record, field, item)
            for wrong in refused:
                with pytest.raises(TypeError):
                    setattr(record, field, wrong)
                assert getattr(record, field) == item and type(getattr(record, field)) is type(item)


@pytest.mark.parametrize(("family", "name"), kinds({"ConceptOneOf", "ConceptRoleFillers"}))
def test_objects_take_any_sequence_whole_or_not_at_all(family, name):
    a, b = O(4), O(2)
    record = data(family, name)
    record.objects = (a, b, a)
    earlier = record.objects
    assert earlier == [a, b, a] and all(type(item) is O for item in earlier)
    assert earlier is not record.objects and earlier[0] is not record.objects[0]
    for refused in ([a, 5], [a, None], a, "ab"):
        with pytest.raises(TypeError):
            record.objects = refused
    assert record.objects == [a, b, a]
    earlier.append(b)
    assert record.objects == [a, b, a]
    record.objects = []
    assert record.objects == [] and earlier == [a, b, a, b] and earlier[0] == O(4)


@pytest.mark.parametrize(("family", "name"), kinds({"BooleanNonempty", "NumericalCount"}))
def test_concept_or_role_argument(family, name):
    C, R = family.index_class("concept"), family.index_class("role")
    record = data(family, name)
    own_index = getattr(family.semantics, f"{name}Index")
    refused_values = [None, 3, "c", family.index_class("numerical")(1), own_index(1), O(1)]
    refused_values += [family.semantics.ConceptBotIndex(1)]
    refused_values += [other.index_class("concept")(1) for other in FAMILIES if other is not family]
    for refused in refused_values:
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


# (kind, fields of the lesser record, fields of the greater one), in every
# family: numbers stand for index objects of the field's class.
ORDERS = [
    ("ConceptIntersection", {"lhs": 1, "rhs": 9}, {"lhs": 2, "rhs": 0}),
    ("ConceptIntersection", {"lhs": 1, "rhs": 2}, {"lhs": 1, "rhs": 3}),
    ("ConceptIntersection", {"lhs": 5}, {}),
    ("ConceptAtomicGoalFluent", {"predicate": 1}, {"predicate": 1, "polarity": True}),
    ("ConceptAtomicStateStatic", {"predicate": 1, "polarity": True}, {"predicate": 2}),
    ("ConceptAtLeastNumberRestriction", {"n": 1, "role": 9}, {"n": 2, "role": 0}),
    ("ConceptAtLeastNumberRestriction", {"n": 0}, {"n": MAX}),
    ("ConceptQualifiedAtMostNumberRestriction", {"n": 1, "role": 9, "concept": 9}, {"n": 2, "role": 0, "concept": 0}),
    ("ConceptQualifiedExactNumberRestriction", {"n": 1, "role": 1, "concept": 5}, {"n": 1, "role": 1, "concept": 6}),
    ("ConceptRoleFillers", {"role": 1, "objects": [9]}, {"role": 2, "objects": []}),
    ("ConceptRoleFillers", {"role": 1, "objects": [1]}, {"role": 1, "objects": [1, 0]}),
    ("ConceptRoleFillers", {"objects": [1, 5]}, {"objects": [2]}),
    ("ConceptRoleFillers", {"objects": [1, 2]}, {"objects": [1, 2, 0]}),
    ("ConceptRoleFillers", {"objects": [1, 2, 9]}, {"objects": [1, 3]}),
    ("ConceptOneOf", {"objects": []}, {"objects": [0]}),
    ("ConceptOneOf", {"objects": [1, 2]}, {"objects": [2, 1]}),
    ("ConceptNominal", {"object": 0}, {"object": MAX}),
    ("RoleInverse", {"arg": 3}, {"arg": 5}),
    ("RoleInverse", {"arg": 5}, {}),
    ("RoleUnion", {"lhs": 0, "rhs": MAX}, {"lhs": MAX, "rhs": 0}),
    ("RoleAtomicGoalStatic", {"predicate": 5, "polarity": True}, {"predicate": 6}),
    ("RoleRestriction", {"lhs": 0, "rhs": 8}, {"lhs": 1, "rhs": 0}),
    ("BooleanAtomicStateStatic", {"predicate": 3}, {"predicate": 3, "polarity": True}),
    ("BooleanNonempty", {}, {"arg": ("concept", 0)}),
    ("BooleanNonempty", {"arg": ("concept", MAX)}, {"arg": ("role", 0)}),
    ("BooleanNonempty", {"arg": ("concept", 9)}, {"arg": ("role", 0)}),
    ("BooleanNonempty", {"arg": ("role", 3)}, {"arg": ("role", 4)}),
    ("NumericalCount", {}, {"arg": ("concept", 7)}),
    ("NumericalCount", {"arg": ("concept", 7)}, {"arg": ("role", 0)}),
    ("NumericalCount", {}, {"arg": ("role", 0)}),
    ("NumericalCount", {"arg": ("concept", MAX)}, {"arg": ("role", 0)}),
    ("NumericalDistance", {"lhs": 1, "mid": 9, "rhs": 9}, {"lhs": 2, "mid": 0, "rhs": 0}),
    ("NumericalDistance", {"lhs": 1, "mid": 9, "rhs": 9}, {"lhs": 1, "mid": 10, "rhs": 0}),
    # Uns kinds only.
    ("BooleanEq", {"lhs": 1, "rhs": 9}, {"lhs": 2, "rhs": 0}),
    ("NumericalGe", {"lhs": 4, "rhs": 1}, {"lhs": 4, "rhs": 2}),
    ("BooleanNot", {"arg": 0}, {}),
    ("BooleanConstant", {"identifier": False}, {"identifier": True}),
    ("NumericalConstant", {"identifier": 9}, {"identifier": MAX}),
    ("NumericalSub", {"lhs": 0, "rhs": MAX}, {"lhs": 1, "rhs": 0}),
]


@pytest.mark.parametrize(("family", "name", "low", "high"), kind_rows(ORDERS))
def test_records_order_by_their_fields_in_declaration_order(family, name, low, high):
    lesser, greater = data(family, name, **low), data(family, name, **high)
    assert lesser < greater and lesser <= greater and greater > lesser and greater >= lesser
    assert lesser != greater and not greater < lesser and not lesser >= greater and not lesser == greater


@pytest.mark.parametrize(("family", "name"), kinds())
def test_records_compare_without_their_index(family, name):
    first, second = data(family, name), data(family, name)
    first.index = getattr(family.semantics, f"{name}Index")(1)
    assert first == second and first <= second and first >= second and not first < second and not first > second


@pytest.mark.parametrize(
    ("family", "name", "other"),
    kind_rows([("ConceptIntersection", "ConceptUnion"), ("ConceptBot", "ConceptTop"), ("BooleanEq", "BooleanNeq")]),
)
def test_records_of_other_classes_never_compare(family, name, other):
    record, other_record = data(family, name), data(family, other)
    assert record != other_record and (record == other_record) is False and record != 5
    for wrong in (other_record, 5):
        with pytest.raises(TypeError):
            record < wrong


@pytest.mark.parametrize("family", FAMILIES, ids=str)
@pytest.mark.parametrize("name", ["ConceptTop", "ConceptIntersection"])
def test_records_of_other_families_never_compare(family, name):
    record = data(family, name)
    for other in FAMILIES:
        if other is not family:
            other_record = data(other, name)
            assert record != other_record and (record == other_record) is False
            with pytest.raises(TypeError):
                record < other_record
