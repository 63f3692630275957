"""Stored strings and object lists crossing between Python and the native records."""

import _foundation_probe as probe
import pytest


@pytest.mark.parametrize(
    "text",
    ["", "a" * 15, "b" * 16, "ünïcödé ✓ 名前", "é" * 8, "a\0b", "x" * 14 + "\0" + "y" * 3],
)
def test_strings_round_trip(text):
    assert probe.echo_string(text) == text
    data = probe.ItemData()
    data.name = text
    assert data.name == text


def test_names_that_differ_after_a_nul_stay_distinct():
    repository = probe.make_repository(3, [], [])
    plain, with_nul = probe.ItemData(), probe.ItemData()
    plain.name, with_nul.name = "a", "a\0b"
    assert plain != with_nul
    assert repository.get_or_create(plain) != repository.get_or_create(with_nul)
    assert repository.get_or_create(with_nul).get_name() == "a\0b"


@pytest.mark.parametrize("value", [b"bytes", None, 3.5, "\ud800"])
def test_values_that_are_not_text_do_not_match(value):
    with pytest.raises(TypeError):
        probe.echo_string(value)


def test_overload_resolution_skips_the_string_converter():
    assert probe.describe("text") == "str"
    assert probe.describe(4) == "int"
    with pytest.raises(TypeError):
        probe.describe(None)


@pytest.mark.parametrize("sequence", [[], (), [probe.ObjectIndex(3), probe.ObjectIndex(1), probe.ObjectIndex(3)]])
def test_object_index_lists_from_sequences(sequence):
    assert probe.echo_objects(sequence) == list(sequence)


@pytest.mark.parametrize("sequence", [[probe.ObjectIndex(1), None], [1, 2], "ab", 5])
def test_object_index_lists_refuse_other_items(sequence):
    with pytest.raises(TypeError):
        probe.echo_objects(sequence)


def test_object_lists_read_as_views_bound_to_the_layer_holding_each_object():
    repository = probe.make_repository(4, ["c0", "c1"], ["o2", "o3"])
    data = probe.ItemData()
    data.objects = [probe.ObjectIndex(i) for i in (3, 0, 3)]
    view = repository.get_or_create(data)
    objects = view.get_objects()
    assert [str(o) for o in objects] == ["o3", "c0", "o3"]
    assert [o.get_index().value() for o in objects] == [3, 0, 3]
    assert objects[0] == objects[2]
    assert objects is not view.get_objects()
    assert data.objects == [probe.ObjectIndex(3), probe.ObjectIndex(0), probe.ObjectIndex(3)]


def test_object_lists_with_unknown_objects_raise():
    repository = probe.make_repository(5, ["c0"], [])
    data = probe.ItemData()
    data.objects = [probe.ObjectIndex(0), probe.ObjectIndex(4294967295)]
    view = repository.get_or_create(data)
    with pytest.raises(IndexError, match="Symbol index not found in any repository layer."):
        view.get_objects()


def test_a_field_holding_one_of_two_index_types():
    data = probe.ItemData()
    assert data.link is None
    data.link = probe.ObjectIndex(2)
    assert data.link == probe.ObjectIndex(2)
    data.link = probe.ItemIndex(2)
    assert isinstance(data.link, probe.ItemIndex)
    with pytest.raises(TypeError):
        data.link = 2
    first, second = probe.ItemData(), probe.ItemData()
    first.link, second.link = probe.ItemIndex(2), probe.ObjectIndex(2)
    assert first != second and first < second


def test_object_views_keep_their_repository_alive():
    import gc

    data = probe.ItemData()
    data.objects = [probe.ObjectIndex(1)]
    objects = probe.make_repository(6, ["c0"], ["o1"]).get_or_create(data).get_objects()
    gc.collect()
    assert str(objects[0]) == "o1"
