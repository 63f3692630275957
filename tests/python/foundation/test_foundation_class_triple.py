"""The index, data and view classes that the foundation's recipe binds, shown on
a small interned type of the test extension."""

import _foundation_probe as probe
import pytest


@pytest.fixture
def repository():
    return probe.make_repository(7, ["c0", "c1"], ["o2", "o3"])


def make_data(name="abc", polarity=False, objects=()):
    data = probe.ItemData()
    data.name = name
    data.polarity = polarity
    data.objects = list(objects)
    return data


def test_index_defaults_to_max_and_prints_its_class_and_value():
    index = probe.ItemIndex()
    assert index.is_max()
    assert int(index) == 4294967295
    assert repr(index) == "ItemIndex(4294967295)"
    assert probe.ItemIndex.MAX() == 4294967295
    assert probe.ItemIndex.max() == index
    five = probe.ItemIndex(5)
    assert repr(five) == "ItemIndex(5)"
    assert hash(five) == 5 and five.value() == 5
    assert [10, 11, 12, 13, 14, 15][five] == 15
    assert probe.ItemIndex(3) < index


@pytest.mark.parametrize("value", [-1, 4294967296, "5", None])
def test_index_refuses_values_it_cannot_hold(value):
    with pytest.raises(TypeError):
        probe.ItemIndex(value)


def test_index_comparisons_decline_other_classes():
    assert (probe.ItemIndex(1) == probe.ObjectIndex(1)) is False
    with pytest.raises(TypeError):
        probe.ItemIndex(1) < probe.ObjectIndex(2)


def test_data_defaults_fields_and_is_unhashable():
    data = probe.ItemData()
    assert data.index.is_max() and data.parent.is_max()
    assert data.polarity is False and data.name == "" and data.objects == []
    with pytest.raises(TypeError):
        hash(data)


def test_data_index_property_refers_into_the_data_object():
    data = probe.ItemData()
    index = data.index
    data.index = probe.ItemIndex(9)
    assert index.value() == 9
    del data
    assert index.value() == 9
    with pytest.raises(TypeError):
        probe.ItemData().index = 3


def test_data_compares_fields_after_the_index():
    first, second = make_data("a"), make_data("a")
    first.index = probe.ItemIndex(1)
    assert first == second
    low, high = make_data("p", polarity=False), make_data("p", polarity=True)
    assert low < high and high > low and low <= high and high >= low
    assert make_data("p", polarity=True) < make_data("q", polarity=False)


def test_equal_records_intern_to_one_view(repository):
    data = make_data("item", objects=[probe.ObjectIndex(0)])
    view = repository.get_or_create(data)
    assert data.index.value() == 0
    again = repository.get_or_create(make_data("item", objects=[probe.ObjectIndex(0)]))
    assert again == view and hash(again) == hash(view)
    other = repository.get_or_create(make_data("other"))
    assert other.get_index().value() == 1
    assert view < other


def test_view_getters_text_and_hash(repository):
    parent = repository.get_or_create(make_data("parent"))
    data = make_data("child", polarity=True)
    data.parent = parent.get_index()
    view = repository.get_or_create(data)
    assert view.get_name() == "child"
    assert view.get_polarity() is True
    assert view.get_parent() == parent
    assert str(view) == repr(view) == '(item "child" true)'
    with pytest.raises(TypeError):
        probe.Item()


def test_view_hash_follows_the_record_scheme():
    repository = probe.make_repository(0, [], [])
    for index in range(6):
        view = repository.get_or_create(make_data(f"n{index}"))
    assert view.get_index().value() == 5
    assert view.__hash__() == 0x77031275BF


def test_views_of_different_repositories_differ_and_order_by_identity():
    first = probe.make_repository(1, [], []).get_or_create(make_data("same"))
    second = probe.make_repository(2, [], []).get_or_create(make_data("same"))
    assert first != second
    assert first < second
    assert hash(first) != hash(second)


def test_missing_parent_record_raises_the_local_look_up_error(repository):
    data = make_data("orphan")
    data.parent = probe.ItemIndex(40)
    view = repository.get_or_create(data)
    with pytest.raises(IndexError, match="Symbol index not found in local repository."):
        str(view.get_parent())


def test_views_keep_their_repository_alive():
    import gc

    view = probe.make_repository(8, [], []).get_or_create(make_data("kept"))
    parent = view.get_parent()
    gc.collect()
    assert view.get_name() == "kept"
    assert parent.get_index().is_max()
