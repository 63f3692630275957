"""The argument and register declarations of `kr.dl.ext`, their index classes and their interning."""

import gc

import pytest
from dl_helpers import declare, ext_repository, view_hash
from stale_views import CLEARED
from vurevoz._vurevoz import kr

E = kr.dl.ext
DECLARATIONS = [*(f"{c}Argument" for c in ("Concept", "Role", "Boolean", "Numerical")), "ConceptRegister", "RoleRegister"]
REGISTER_IDENTIFIERS = ["ConceptRegisterIdentifier", "RoleRegisterIdentifier"]
INDEX_CLASSES = [
    *(f"{d}{suffix}" for d in DECLARATIONS for suffix in ("Index", "Identifier")),
    *(f"{c}ConstructorIndex" for c in ("Concept", "Role", "Boolean", "Numerical")),
]


@pytest.mark.parametrize("name", INDEX_CLASSES)
def test_index_class_recipe(name):
    cls = getattr(E, name)
    other = getattr(E, INDEX_CLASSES[(INDEX_CLASSES.index(name) + 1) % len(INDEX_CLASSES)])
    low, high = 1, 4294967295 if name in REGISTER_IDENTIFIERS else 2147483648
    default = cls()
    assert repr(default) == f"{name}(4294967295)" and str(default) == repr(default)
    assert cls.MAX() == 4294967295 and cls.max().is_max() and default == cls.max() == cls(4294967295)
    assert default.value() == int(default) == hash(default) == 4294967295
    assert cls(index=low).value() == low and [10, 20][cls(index=low)] == 20
    assert cls(low) < cls(high) and cls(high) > cls(low) and cls(low) <= cls(low) and not cls(low) != cls(low)
    for wrong in (-1, 4294967296, "1", None):
        with pytest.raises(TypeError):
            cls(wrong)
    # Classes never mix, but hash alike.
    assert cls(low) != other(low) and hash(cls(low)) == hash(other(low))
    with pytest.raises(TypeError):
        cls(low) < other(low)


@pytest.mark.parametrize("name", REGISTER_IDENTIFIERS)
def test_register_identifiers_hold_a_slot_or_none(name):
    cls = getattr(E, name)
    assert [cls(slot).value() for slot in (0, 1, 2, 3, 4294967295)] == [0, 1, 2, 3, 4294967295]
    for refused in (4, 4294967294):
        with pytest.raises(IndexError, match="^Register identifier index is out of range.$"):
            cls(index=refused)
    assert E.ConceptArgumentIdentifier(1000).value() == 1000


@pytest.mark.parametrize("declaration", DECLARATIONS)
def test_data_classes(declaration):
    data_class = getattr(E, f"{declaration}Data")
    index_class, identifier_class = getattr(E, f"{declaration}Index"), getattr(E, f"{declaration}Identifier")
    data = data_class()
    assert type(data.index) is index_class and data.index.is_max()
    assert type(data.identifier) is identifier_class and data.identifier.is_max()
    assert data.name == ""
    with pytest.raises(TypeError):
        data_class(data)
    with pytest.raises(TypeError):
        hash(data)
    # The index takes no part in equality; the getters alias the fields.
    index, identifier = data.index, data.identifier
    data.index, data.identifier = index_class(7), identifier_class(2)
    assert index.value() == 7 and identifier.value() == 2
    other = data_class()
    other.identifier = identifier_class(2)
    assert data == other and data <= other and not data < other
    # Setters take only their own classes and keep the value on refusal.
    data.name = "kept"
    for field, wrong in (("name", b"x"), ("name", None), ("index", 3), ("identifier", 3), ("index", identifier_class(1))):
        with pytest.raises(TypeError):
            setattr(data, field, wrong)
    assert data.name == "kept" and data.index.value() == 7 and data.identifier.value() == 2


def test_data_order_compares_names_as_signed_bytes_then_identifiers():
    def data(name, identifier=0):
        record = E.ConceptArgumentData()
        record.name, record.identifier = name, E.ConceptArgumentIdentifier(identifier)
        return record

    assert data("é") < data("a") and data("a") > data("é")
    assert data("ab") < data("abc") and data("ab", 9) < data("abc", 0)
    assert data("x", 2) < data("x", 4294967295) and data("x", 4294967295) >= data("x", 2)
    # Every byte of a name counts, a NUL included.
    assert data("a\x00b").name == "a\x00b" and data("a\x00b") != data("a") and data("a") < data("a\x00b")


def test_interning_numbers_each_table_from_zero_and_writes_new_indices_only():
    repository = ext_repository()
    first = E.ConceptArgumentData()
    first.name, first.identifier = "x", E.ConceptArgumentIdentifier(0)
    view = repository.get_or_create(first)
    assert type(view) is E.ConceptArgument and view.get_index() == E.ConceptArgumentIndex(0) == first.index

    again = E.ConceptArgumentData()
    again.name, again.identifier, again.index = "x", E.ConceptArgumentIdentifier(0), E.ConceptArgumentIndex(7)
    assert repository.get_or_create(data=again) == view and again.index.value() == 7

    assert declare(repository, "ConceptArgument", "x", 1).get_index().value() == 1
    assert declare(repository, "ConceptArgument", "a\x00b").get_index().value() == 2
    assert declare(repository, "ConceptArgument", "a").get_index().value() == 3
    for other in DECLARATIONS[1:]:
        assert declare(repository, other, "x").get_index().value() == 0
    # A declaration without a slot is stored; only evaluation refuses it.
    unset = repository.get_or_create(E.ConceptRegisterData())
    assert unset.get_index().value() == 1 and unset.get_identifier().is_max()

    for wrong in (None, first.index, "x"):
        with pytest.raises(TypeError):
            repository.get_or_create(wrong)


@pytest.mark.parametrize("name", ["", "r0", "a b", 'say "hi"', "(c_top)", "é\n", "a name longer than fifteen bytes", "a\x00b"])
def test_views_print_the_name_as_stored(name):
    view = declare(ext_repository(), "RoleRegister", name, 3)
    assert str(view) == repr(view) == view.get_name() == name
    assert type(view.get_identifier()) is E.RoleRegisterIdentifier and view.get_identifier().value() == 3


def test_views_compare_and_hash_by_index_and_repository_identity():
    first, second = ext_repository(), ext_repository()
    a, b = declare(first, "BooleanArgument", "flag"), declare(second, "BooleanArgument", "flag")
    assert a == declare(first, "BooleanArgument", "flag") and a.get_index() == b.get_index() and a != b
    assert (a < b) == (first.get_index() < second.get_index()) and (a >= b) == (first.get_index() > second.get_index())
    for view, repository in ((a, first), (b, second)):
        assert hash(view) == view_hash(view.get_index().value(), repository.get_index())
    assert view_hash(0, 0) == 511152643220 and view_hash(5, 1) == 511152649662
    with pytest.raises(TypeError):
        E.BooleanArgument()
    with pytest.raises(TypeError):
        a < a.get_index()
    assert a != declare(first, "NumericalArgument", "flag")


def test_views_keep_their_repository_alive():
    view = declare(ext_repository(), "NumericalArgument", "n", 2)
    gc.collect()
    assert str(view) == "n" and view.get_identifier().value() == 2


def test_clear_empties_the_declaration_tables_and_keeps_the_identity():
    repository = ext_repository()
    identity = repository.get_index()
    old = [declare(repository, declaration, "x") for declaration in DECLARATIONS]
    assert repository.clear() is None
    assert repository.get_index() == identity
    for view in old:
        assert view.get_index().value() == 0 and view == view and isinstance(hash(view), int)
        for read in (view.get_name, view.get_identifier, view.__str__):
            with pytest.raises(IndexError, match="^Symbol index not found in local repository.$"):
                read()
    again = declare(repository, "RoleRegister", "y", 1)
    assert again.get_index().value() == 0 and again.get_name() == "y"
    # The old view of that table refuses to read the declaration that took its index.
    for read in (old[-1].get_name, old[-1].get_identifier, old[-1].__str__, old[-1].__hash__, lambda: old[-1] == again):
        with pytest.raises(IndexError, match=CLEARED):
            read()
