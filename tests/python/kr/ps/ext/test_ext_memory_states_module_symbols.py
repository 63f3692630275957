"""Memory states and module symbols: one name record, two families, two tables."""

import pytest
from dl_helpers import ext_repository
from vurevoz._vurevoz import kr

X = kr.ps.ext

FAMILIES = ["MemoryState", "ModuleSymbol"]


@pytest.fixture
def repository():
    return X.RepositoryFactory().create(ext_repository())


def data(family, name):
    record = getattr(X, f"{family}Data")()
    record.name = name
    return record


@pytest.mark.parametrize("family", FAMILIES)
def test_interning_by_name(repository, family):
    first, second = data(family, "m0"), data(family, "m0")
    views = [repository.get_or_create(first), repository.get_or_create(second)]
    assert views[0] == views[1] and type(views[0]) is getattr(X, family)
    assert views[0].get_index().value() == 0 and first.index.value() == 0 and second.index.is_max()
    assert str(views[0]) == repr(views[0]) == views[0].get_name() == "m0"
    assert repository.get_or_create(data(family, "m1")).get_index().value() == 1


@pytest.mark.parametrize("family", FAMILIES)
@pytest.mark.parametrize("name", ["", "a b (c)", "é", "sixteen bytes!!!", "a\x00b"])
def test_every_name_is_kept_byte_for_byte(repository, family, name):
    view = repository.get_or_create(data(family, name))
    assert view.get_name() == str(view) == name
    assert repository.get_or_create(data(family, "a")) != view


# (lesser, greater): the order of names, bytes taken as signed.
ORDERS = [("B", "a"), ("é", "a"), ("ab", "abc"), ("", "a"), ("Ab", "ab"), ("a", "a\x00b")]


@pytest.mark.parametrize("family", FAMILIES)
@pytest.mark.parametrize("lesser, greater", ORDERS)
def test_data_order_by_signed_bytes(family, lesser, greater):
    low, high = data(family, lesser), data(family, greater)
    assert low < high and low <= high and high > low and high >= low and low != high
    assert not (high < low) and data(family, lesser) == low


@pytest.mark.parametrize("family", FAMILIES)
def test_index_and_data_classes(family):
    index = getattr(X, f"{family}Index")
    assert repr(index()) == f"{family}Index(4294967295)" and index().is_max()
    assert repr(index(7)) == f"{family}Index(7)" and hash(index(7)) == 7 and int(index(7)) == 7
    record = getattr(X, f"{family}Data")()
    assert record.index.is_max() and record.name == ""
    with pytest.raises(TypeError):
        hash(record)
    with pytest.raises(TypeError):
        record.name = b"bytes"
    with pytest.raises(TypeError):
        index(2**32)
    view_class = getattr(X, family)
    assert [name for name in vars(view_class) if not name.startswith("__") and name != "Fields"] == ["get_index", "get_name"]


def test_the_two_families_are_separate_tables(repository):
    state, symbol = repository.get_or_create(data("MemoryState", "x")), repository.get_or_create(data("ModuleSymbol", "x"))
    assert state.get_index().value() == symbol.get_index().value() == 0
    assert type(state) is not type(symbol)
    with pytest.raises(TypeError):
        repository.get_or_create(X.MemoryStateIndex())


def test_an_index_read_from_data_refers_into_the_data_object():
    record = data("MemoryState", "m")
    index = record.index
    record.index = X.MemoryStateIndex(5)
    assert index.value() == 5
