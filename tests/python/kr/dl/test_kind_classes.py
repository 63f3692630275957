"""Registration of the kind classes of every family's `semantics` module and the Index class recipe on every kind."""

import pytest
from dl_kinds import CONCEPTS, FAMILIES, ROLES, getter, kinds

COMPARISONS = ["__eq__", "__lt__", "__le__", "__gt__", "__ge__"]
# The Index, Data and View classes of each family's kinds.
KIND_CLASS_COUNTS = {"base": 147, "ext": 165, "uns": 216}


def members(cls):
    """The members a class registers, in registration order (`__hash__` where it was first set);
    `Fields`, which the serialization submodule attaches, is not one of them."""
    return [name for name in vars(cls) if name not in {"__module__", "__new__", "__doc__", "Fields"}]


def qualified(cls):
    return f"{cls.__module__}.{cls.__qualname__}"


@pytest.mark.parametrize("family", FAMILIES, ids=str)
def test_each_category_registers_its_index_then_data_then_view_classes_in_one_block(family):
    expected = [f"{name}{suffix}" for category in family.categories for suffix in ("Index", "Data", "") for name, _ in category]
    registered = [name for name in vars(family.semantics) if not name.startswith("__")]
    assert len(expected) == 3 * len(family.names) == KIND_CLASS_COUNTS[family.name]
    # Only the Base module registers something before them: its denotation classes.
    start = registered.index(expected[0])
    assert all(name.endswith(("Denotation", "DenotationIndex")) for name in registered[:start])
    assert registered[start : start + len(expected)] == expected
    assert registered[start + len(expected)] in {"ConceptIndex", "ConceptData"}


@pytest.mark.parametrize(("family", "name"), kinds())
def test_members_in_registration_order(family, name):
    S = family.semantics
    fields = [field for field, _ in family.fields[name]]
    index_members = ["__init__", "__int__", "__index__", "value", "is_max", "max", "MAX"]
    index_members += ["__hash__", *COMPARISONS, "__repr__"]
    assert members(getattr(S, f"{name}Index")) == index_members
    assert members(getattr(S, f"{name}Data")) == ["__init__", "index", "__hash__", *COMPARISONS, *fields]
    # A View class has no constructor of its own: its `__init__` is the runtime's refusal.
    view_members = ["__init__", "get_index", "__str__", "__repr__", "__hash__", *COMPARISONS, "syntactic_complexity"]
    assert members(getattr(S, name)) == [*view_members, *(getter(field, kind) for field, kind in family.fields[name])]
    assert getattr(S, f"{name}Data").__hash__ is None


@pytest.mark.parametrize(("family", "name"), kinds({name for name, fields in [*CONCEPTS, *ROLES] if not fields}))
def test_kinds_without_fields_have_no_properties_or_getters(family, name):
    def public(cls):
        return {member for member in dir(cls) if not member.startswith("_")} - {"Fields"}

    assert public(getattr(family.semantics, f"{name}Data")) == {"index"}
    assert public(getattr(family.semantics, name)) == {"get_index", "syntactic_complexity"}


@pytest.mark.parametrize(("family", "name"), kinds())
def test_only_data_classes_are_made_from_python(family, name):
    S = family.semantics
    with pytest.raises(TypeError):
        getattr(S, name)()
    data_class = getattr(S, f"{name}Data")
    for argument in (getattr(S, f"{name}Index")(), 1):
        with pytest.raises(TypeError):
            data_class(argument)
    with pytest.raises(TypeError):
        hash(data_class())


@pytest.mark.parametrize(("family", "name"), kinds({"BooleanNonempty", "NumericalCount"}))
def test_signatures_of_the_concept_or_role_argument(family, name):
    indices = f"{qualified(family.index_class('concept'))} | {qualified(family.index_class('role'))}"
    data = getattr(family.semantics, f"{name}Data")
    assert data.arg.fget.__doc__ == f"(self) -> {indices}"
    assert data.arg.fset.__doc__ == f"(self, arg: {indices}, /) -> None"
    views = f"{qualified(family.view_class('concept'))} | {qualified(family.view_class('role'))}"
    assert getattr(family.semantics, name).get_arg.__doc__ == f"get_arg(self) -> {views}"


@pytest.mark.parametrize(("family", "name"), kinds({"ConceptOneOf", "ConceptRoleFillers"}))
def test_signatures_of_object_lists(family, name):
    planning = "duvur._duvur.formalism"
    data = getattr(family.semantics, f"{name}Data")
    assert data.objects.fset.__doc__ == f"(self, arg: collections.abc.Sequence[{planning}.ObjectIndex], /) -> None"
    assert data.objects.fget.__doc__ == f"(self) -> list[{planning}.ObjectIndex]"
    assert getattr(family.semantics, name).get_objects.__doc__ == f"get_objects(self) -> list[{planning}.Object]"


@pytest.mark.parametrize(("family", "name"), kinds())
def test_signatures_name_the_classes_of_the_fields(family, name):
    S = family.semantics
    data, view = getattr(S, f"{name}Data"), getattr(S, name)
    for field, kind in family.fields[name]:
        if kind in ("concept_or_role", "objects"):
            continue
        python_type = {"polarity": "bool", "truth": "bool", "n": "int", "number": "int"}.get(kind)
        stored = python_type or qualified(family.index_class(kind))
        read = python_type or qualified(family.view_class(kind))
        assert getattr(data, field).fget.__doc__ == f"(self) -> {stored}"
        assert getattr(data, field).fset.__doc__ == f"(self, arg: {stored}, /) -> None"
        assert getattr(view, getter(field, kind)).__doc__ == f"{getter(field, kind)}(self) -> {read}"
    assert view.get_index.__doc__ == f"get_index(self) -> {qualified(getattr(S, f'{name}Index'))}"


@pytest.mark.parametrize(("family", "name"), kinds())
def test_index_recipe(family, name):
    S = family.semantics
    index_class = getattr(S, f"{name}Index")
    assert repr(index_class()) == f"{name}Index(4294967295)"
    assert repr(index_class(7)) == str(index_class(7)) == f"{name}Index(7)"
    assert index_class.MAX() == 4294967295 and type(index_class.MAX()) is int
    assert index_class.max().is_max() and index_class().is_max() and type(index_class.max()) is index_class
    assert not index_class(0).is_max() and index_class(2147483648) > index_class(1)
    assert index_class.max() == index_class(4294967295) and index_class.max() is not index_class.max()
    seven = index_class(index=7)
    assert seven == index_class(7) and seven.value() == int(seven) == hash(seven) == 7
    assert index_class(0) < seven < index_class() and seven <= seven >= seven and index_class(0)
    assert ["a", "b", "c"][index_class(1)] == "b"
    for value in (-1, 4294967296, None):
        with pytest.raises(TypeError):
            index_class(value)
    with pytest.raises(TypeError):
        index_class(1, 2)
    position = family.names.index(name)
    other = getattr(S, f"{family.names[position - 1]}Index")
    assert index_class(3) != other(3) and hash(index_class(3)) == hash(other(3)) and index_class(3) != 3
    keyed = {index_class(3): "own", other(3): "other"}
    assert len(keyed) == 2 and keyed[index_class(3)] == "own"
    for greater in (other(4), 4):
        with pytest.raises(TypeError):
            index_class(3) < greater
