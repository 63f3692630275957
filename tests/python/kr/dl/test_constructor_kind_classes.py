"""The members of the constructor kind classes of every family, and the Index class recipe on every kind."""

import pytest

from kind_tables import KIND_CASES, TABLES

COMPARISONS = ["__eq__", "__lt__", "__le__", "__gt__", "__ge__"]


def members(cls):
    """The members a class registers, in registration order (`__hash__` where it was first set)."""
    return [name for name in vars(cls) if name not in {"__module__", "__new__", "__doc__"}]


@pytest.mark.parametrize(("kinds", "name"), KIND_CASES)
def test_members_in_registration_order(kinds, name):
    S, fields = kinds.S, kinds.FIELDS[name]
    index_members = ["__init__", "__int__", "__index__", "value", "is_max", "max", "MAX", "__hash__", *COMPARISONS, "__repr__"]
    assert members(getattr(S, f"{name}Index")) == index_members
    assert members(getattr(S, f"{name}Data")) == ["__init__", "index", "__hash__", *COMPARISONS, *(field for field, _ in fields)]
    # A View class has no constructor of its own: its `__init__` is the runtime's refusal.
    view_members = ["__init__", "get_index", "__str__", "__repr__", "__hash__", *COMPARISONS, "syntactic_complexity"]
    assert members(getattr(S, name)) == [*view_members, *(kinds.getter(field, kind) for field, kind in fields)]
    assert getattr(S, f"{name}Data").__hash__ is None


@pytest.mark.parametrize("kinds", TABLES, ids=[kinds.FAMILY for kinds in TABLES])
def test_kinds_without_fields_have_no_properties_or_getters(kinds):
    S = kinds.S
    assert {member for member in dir(S.ConceptBotData) if not member.startswith("_")} == {"index"}
    for view in (S.ConceptBot, S.ConceptTop, S.RoleUniversal):
        assert {member for member in dir(view) if not member.startswith("_")} == {"get_index", "syntactic_complexity"}


@pytest.mark.parametrize(("kinds", "name"), KIND_CASES)
def test_only_data_classes_are_made_from_python(kinds, name):
    with pytest.raises(TypeError):
        getattr(kinds.S, name)()
    data_class = getattr(kinds.S, f"{name}Data")
    with pytest.raises(TypeError):
        data_class(getattr(kinds.S, f"{name}Index")())
    with pytest.raises(TypeError):
        hash(data_class())


def qualified(cls):
    return f"{cls.__module__}.{cls.__qualname__}"


@pytest.mark.parametrize("kinds", TABLES, ids=[kinds.FAMILY for kinds in TABLES])
def test_signatures_of_the_converted_members(kinds):
    S, planning = kinds.S, "duvur._duvur.formalism"
    concept, role = qualified(kinds.index_class("concept")), qualified(kinds.index_class("role"))
    for data in (S.BooleanNonemptyData, S.NumericalCountData):
        assert data.arg.fget.__doc__ == f"(self) -> {concept} | {role}"
        assert data.arg.fset.__doc__ == f"(self, arg: {concept} | {role}, /) -> None"
    for view in (S.BooleanNonempty, S.NumericalCount):
        assert view.get_arg.__doc__ == f"get_arg(self) -> {qualified(S.Concept)} | {qualified(S.Role)}"
    for data, view in ((S.ConceptOneOfData, S.ConceptOneOf), (S.ConceptRoleFillersData, S.ConceptRoleFillers)):
        assert data.objects.fset.__doc__ == f"(self, arg: collections.abc.Sequence[{planning}.ObjectIndex], /) -> None"
        assert data.objects.fget.__doc__ == f"(self) -> list[{planning}.ObjectIndex]"
        assert view.get_objects.__doc__ == f"get_objects(self) -> list[{planning}.Object]"
    assert S.RoleRestrictionData.rhs.fget.__doc__ == f"(self) -> {concept}"
    assert S.RoleRestriction.get_rhs.__doc__ == f"get_rhs(self) -> {qualified(S.Concept)}"
    assert S.ConceptAtomicGoalDerived.get_predicate.__doc__ == f"get_predicate(self) -> {planning}.DerivedPredicate"
    assert S.ConceptAtomicGoalDerivedData.polarity.fset.__doc__ == "(self, arg: bool, /) -> None"
    assert S.ConceptBot.get_index.__doc__ == f"get_index(self) -> {qualified(S.ConceptBotIndex)}"


@pytest.mark.parametrize(("kinds", "name"), KIND_CASES)
def test_index_recipe(kinds, name):
    index_class = getattr(kinds.S, f"{name}Index")
    assert repr(index_class()) == f"{name}Index(4294967295)" and repr(index_class(7)) == f"{name}Index(7)"
    assert index_class.MAX() == 4294967295 and index_class.max().is_max() and index_class().is_max()
    assert not index_class(0).is_max() and index_class(2147483648) > index_class(1)
    assert index_class.max() == index_class(4294967295) and index_class.max() is not index_class.max()
    seven = index_class(index=7)
    assert seven == index_class(7) and seven.value() == int(seven) == hash(seven) == 7
    assert index_class(0) < seven < index_class() and seven <= seven >= seven and index_class(0)
    assert ["a", "b", "c"][index_class(1)] == "b"
    for value in (-1, 4294967296, None):
        with pytest.raises(TypeError):
            index_class(value)
    other = getattr(kinds.S, f"{kinds.NAMES[kinds.NAMES.index(name) - 1]}Index")
    assert index_class(3) != other(3) and hash(index_class(3)) == hash(other(3)) and index_class(3) != 3
    keyed = {index_class(3): "own", other(3): "other"}
    assert len(keyed) == 2 and keyed[index_class(3)] == "own"
    with pytest.raises(TypeError):
        index_class(3) < other(4)
