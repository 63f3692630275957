"""Projections: the rows they write, the JSON values of what they return,
native values among them, and the lifetime of what they are handed."""

import collections
import enum
import gc
import math
import re
import sys

import pytest
from dl_helpers import base_repository
from redozurarov.serialization import Dictionaries
from serialization_helpers import ConceptBot, Object, parse, registry, rows
from vurevoz._vurevoz import serialization

WHILE_PROJECTING = " while serializing a projection"


class Number(enum.IntEnum):
    ONE = 1


class Text(str):
    pass


class Real(float):
    pass


def projected(project, fields=None, extra_tables=()):
    """A registry whose object table has the projection `project`."""
    dictionaries = registry(*extra_tables)
    serialization.register_table(dictionaries, Object, "objects", "o", fields, project)
    return dictionaries


def row_of(value, objects):
    dictionaries = projected(lambda _: {"v": value})
    serialization.serialize(dictionaries, objects[0])
    return rows(dictionaries, Object)[0]["v"]


def generator():
    yield from (1, "x")


@pytest.mark.parametrize(
    "value, expected",
    [
        (None, None),
        (True, True),
        (1, 1),
        (-(2**63), -(2**63)),
        (2**63, 2**63),
        (2**64 - 1, 2**64 - 1),
        (Number.ONE, 1),
        (1.5, 1.5),
        (Real(2.5), 2.5),
        (-0.0, -0.0),
        (math.inf, math.inf),
        ("x\0y", "x\0y"),
        (Text("x"), "x"),
        (bytes([97, 98]), [97, 98]),
        ((1, "x"), [1, "x"]),
        ([1, "x"], [1, "x"]),
        (generator(), [1, "x"]),
        (range(2), [0, 1]),
        (frozenset([3]), [3]),
        ({"a": {"b": [1, None]}, "c": []}, {"a": {"b": [1, None]}, "c": []}),
        (collections.OrderedDict([("z", 1), ("a", 2)]), {"z": 1, "a": 2}),
        (collections.Counter("ab"), {"a": 1, "b": 1}),
        (collections.UserDict({"k": 1}), ["k"]),
    ],
)
def test_values_become_json(objects, value, expected):
    converted = row_of(value, objects)
    assert converted == expected and type(converted) is type(expected)
    if isinstance(expected, dict):
        assert list(converted) == list(expected)


def test_special_floats_keep_their_kind(objects):
    assert math.isnan(row_of(math.nan, objects))
    assert math.copysign(1.0, row_of(-0.0, objects)) == -1.0


class Opaque:
    pass


def self_containing():
    items = []
    items.append(items)
    return items


@pytest.mark.parametrize(
    "value, error, message",
    [
        (2**64, OverflowError, None),
        (-(2**63) - 1, OverflowError, None),
        (Opaque(), TypeError, "'Opaque' object is not iterable"),
        ({1: 2}, TypeError, "serialization mapping keys must be strings"),
        ([{"a": {2: 3}}], TypeError, "serialization mapping keys must be strings"),
        (self_containing(), RecursionError, re.escape(WHILE_PROJECTING) + "$"),
    ],
)
def test_values_that_do_not_convert_fail_the_registry(objects, value, error, message):
    dictionaries = projected(lambda _: {"v": value})
    with pytest.raises(error, match=message):
        serialization.serialize(dictionaries, objects[0])
    assert dictionaries.failed


@pytest.mark.parametrize(
    "result, place",
    [
        ({"v": "\ud800"}, "the value of column 'v'"),
        ({"v": ["x", {"k": Text("x\udfff")}]}, "the value of column 'v'"),
        ({"v": {"\ud800": 1}}, "the value of column 'v'"),
        ({"a": 1, "\ud800": 1}, "the column name '\\ud800'"),
    ],
)
def test_a_str_without_a_utf8_form_names_its_column_and_fails_the_registry(objects, result, place):
    dictionaries = projected(lambda _: result)
    with pytest.raises(UnicodeEncodeError, match=re.escape(f": surrogates not allowed in {place} of table 'objects'") + "$") as raised:
        serialization.serialize(dictionaries, objects[0])
    assert raised.value.encoding == "utf-8" and raised.value.end == raised.value.start + 1
    assert dictionaries.failed
    # The value of a key the selection leaves out is never converted.
    dictionaries = projected(lambda _: {"v": "\ud800", "a": 1}, ["a"])
    serialization.serialize(dictionaries, objects[0])
    assert rows(dictionaries, Object) == [{"a": 1}]


class Items(dict):
    """A dict whose own iteration lies: projections read the stored items."""

    def items(self):
        raise AssertionError("items called")

    def keys(self):
        raise AssertionError("keys called")

    def __iter__(self):
        raise AssertionError("__iter__ called")


@pytest.mark.parametrize(
    "result, row",
    [
        ({"b": 1, "a": 2}, {"b": 1, "a": 2}),
        (collections.OrderedDict([("b", 1), ("a", 2)]), {"b": 1, "a": 2}),
        (Items(b=1, a=2), {"b": 1, "a": 2}),
        ({}, {}),
    ],
)
def test_the_row_holds_the_keys_in_the_dicts_order(objects, result, row):
    dictionaries = projected(lambda _: result)
    serialization.serialize(dictionaries, objects[0])
    assert rows(dictionaries, Object) == [row]
    assert list(rows(dictionaries, Object)[0]) == list(row)


@pytest.mark.parametrize("result", [None, [("a", 1)], collections.UserDict({"a": 1}), "a"])
def test_a_result_that_is_no_dict_is_refused(objects, result):
    dictionaries = projected(lambda _: result)
    with pytest.raises(TypeError, match="project must return a dict"):
        serialization.serialize(dictionaries, objects[0])
    assert dictionaries.failed


@pytest.mark.parametrize("fields", [None, [], ["a"]])
def test_non_string_keys_are_refused_before_the_selection(objects, fields):
    dictionaries = projected(lambda _: {1: "x"}, fields)
    with pytest.raises(TypeError, match="serialization mapping keys must be strings"):
        serialization.serialize(dictionaries, objects[0])


def test_the_selection_filters_keys_and_skips_their_values(objects, bot):
    # Skipped values are not converted: an opaque object raises nothing and a
    # native value gets no row.
    result = {"b": Opaque(), "a": 2, "A": 3, "bot": bot}
    dictionaries = projected(lambda _: result, ["a", "a", "c"], [(ConceptBot, "c")])
    serialization.serialize(dictionaries, objects[0])
    assert rows(dictionaries, Object) == [{"a": 2}]
    assert rows(dictionaries, ConceptBot) == []
    dictionaries = projected(lambda _: result, [])
    serialization.serialize(dictionaries, objects[0])
    assert rows(dictionaries, Object) == [{}]


def test_equal_text_keys_keep_the_first_place_and_the_last_value(objects):
    class Key(str):
        # Distinct dict keys with one text.
        __hash__ = object.__hash__

        def __eq__(self, other):
            return self is other

    result = {Key("a"): 1, "b": 2, Key("a"): 3}
    dictionaries = projected(lambda _: result)
    serialization.serialize(dictionaries, objects[0])
    assert list(rows(dictionaries, Object)[0].items()) == [("a", 3), ("b", 2)]


def test_the_projection_runs_once_per_new_value_on_a_fresh_copy(objects):
    calls = []

    def project(value):
        calls.append(value)
        return {"name": str(value)}

    dictionaries = projected(project)
    assert [serialization.serialize(dictionaries, o) for o in (objects[0], objects[0], objects[1])] == ["o0", "o0", "o1"]
    assert rows(dictionaries, Object) == [{"name": "b"}, {"name": "a"}]
    assert calls == [objects[0], objects[1]]
    assert all(call is not original for call, original in zip(calls, objects))


def test_a_projection_error_reaches_the_caller_unchanged(objects):
    error = LookupError("from the projection")

    def project(value):
        raise error

    dictionaries = projected(project)
    with pytest.raises(LookupError) as raised:
        serialization.serialize(dictionaries, objects[0])
    assert raised.value is error
    assert (dictionaries.begun, dictionaries.failed) == (True, True)
    # The error's traceback holds this frame, whose registry holds the error.
    error.__traceback__ = None


def test_native_values_become_reference_texts_of_rows_written_first(objects, bot):
    # The object b projects to itself, to the object a (new, so a later id,
    # its row complete before b's) and to the bottom concept twice; `table`
    # called meanwhile sees b's row still being written.
    seen = {}
    holder = []

    def project(value):
        if str(value) == "a":
            seen["during a"] = rows(holder[0], Object)
            return {"name": "a"}
        return {"self": value, "other": objects[1], "bots": [bot, bot]}

    dictionaries = projected(project, None, [(ConceptBot, "c")])
    holder.append(dictionaries)
    try:
        before = sys.getrefcount(bot)
        assert serialization.serialize(dictionaries, objects[0]) == "o0"
        assert rows(dictionaries, Object) == [{"self": "o0", "other": "o1", "bots": ["c0", "c0"]}, {"name": "a"}]
        assert seen["during a"] == [None, None]
        assert rows(dictionaries, ConceptBot) == [{}]
        # Each meeting holds the native object once more, and the registry
        # holds it as the owner of its repository.
        assert sys.getrefcount(bot) == before + 3
    finally:
        holder.clear()


def test_a_value_of_an_unregistered_type_in_the_result_fails_the_call(objects, bot):
    dictionaries = projected(lambda _: {"bot": bot})
    with pytest.raises(ValueError, match="Unregistered serialization type: "):
        serialization.serialize(dictionaries, objects[0])
    assert dictionaries.failed


def test_a_bound_object_of_no_native_type_is_converted_as_an_iterable(objects):
    repository = base_repository()
    dictionaries = projected(lambda _: {"repository": repository})
    with pytest.raises(TypeError, match="not iterable"):
        serialization.serialize(dictionaries, objects[0])


def test_the_value_handed_to_the_projection_outlives_the_registry_and_its_repository():
    kept = []

    def project(value):
        kept.append(value)
        return {"name": str(value)}

    dictionaries = projected(project)
    serialization.serialize(dictionaries, parse('(c_one_of "b" "a")', base_repository()).get_objects()[1])
    del dictionaries
    gc.collect()
    assert str(kept[0]) == "a"
    assert kept[0].get_name() == "a"


def test_destroying_the_registry_releases_the_projection_and_what_it_held(objects, bot):
    def project(value):
        return {"bot": bot}

    references = sys.getrefcount(project), sys.getrefcount(bot)
    dictionaries = projected(project, None, [(ConceptBot, "c")])
    serialization.serialize(dictionaries, objects[0])
    del dictionaries
    assert (sys.getrefcount(project), sys.getrefcount(bot)) == references


def test_a_registry_can_be_made_anew_after_a_failure(objects):
    failed = projected(lambda _: {"v": 2**64})
    with pytest.raises(OverflowError):
        serialization.serialize(failed, objects[0])
    fresh = projected(lambda _: {"v": 1})
    assert serialization.serialize(fresh, objects[0]) == "o0"
    assert isinstance(fresh, Dictionaries)
