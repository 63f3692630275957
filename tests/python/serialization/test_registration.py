"""Registering a table: the refusals in their order, the registry's checks on
names and prefixes, and the column selection."""

import re
import sys

import pytest
from redozurarov.serialization import Dictionaries
from serialization_helpers import ConceptBot, Object, registry, rows
from vurevoz._vurevoz import kr, serialization

FAILED = "Serialization failed; create a new dictionary registry"
BEGUN = "Register tables before serialization begins"
BAD_NAME = "Table name and prefix must be nonempty; prefix must end in a non-digit"
NOT_A_TABLE = "this native type cannot be registered as a table"


class DerivedBot(ConceptBot):
    pass


def register(dictionaries, native_type=ConceptBot, name="bots", prefix="c", **options):
    serialization.register_table(dictionaries, native_type, name, prefix, **options)


def failed_registry(bot):
    dictionaries = Dictionaries()
    with pytest.raises(ValueError):
        serialization.serialize(dictionaries, bot)
    return dictionaries


def begun_registry(bot):
    dictionaries = registry((ConceptBot, "c"))
    serialization.serialize(dictionaries, bot)
    return dictionaries


def raising_generator():
    yield "name"
    raise KeyError("from the generator")


NO_OVERLOAD = re.escape("register_table(): incompatible function arguments")


@pytest.mark.parametrize(
    "arguments, error, message",
    [
        # Arguments that convert for no overload.
        (lambda: {"native_type": 5}, TypeError, NO_OVERLOAD),
        (lambda: {"name": None}, TypeError, NO_OVERLOAD),
        (lambda: {"prefix": b"c"}, TypeError, NO_OVERLOAD),
        # The projection is tested first, then the class, then the selection.
        (lambda: {"native_type": int, "project": "not callable"}, TypeError, "project must be callable"),
        (lambda: {"native_type": int, "fields": "name"}, TypeError, NOT_A_TABLE),
        (lambda: {"native_type": DerivedBot}, TypeError, NOT_A_TABLE),
        (lambda: {"native_type": kr.dl.base.semantics.ConceptBotIndex}, TypeError, NOT_A_TABLE),
        (lambda: {"native_type": kr.dl.base.semantics.ConceptBotData}, TypeError, NOT_A_TABLE),
        (lambda: {"fields": "name"}, TypeError, "fields must be a sequence, not a string"),
        (lambda: {"fields": 5}, TypeError, "'int' object is not iterable"),
        (lambda: {"fields": raising_generator()}, KeyError, "from the generator"),
        # A name or prefix without a UTF-8 form (a lone surrogate) is named by its position.
        (lambda: {"name": "bo\ud800ts"}, UnicodeEncodeError, re.escape("'\\ud800' in position 2: surrogates not allowed")),
        (lambda: {"prefix": "\udcffc"}, UnicodeEncodeError, re.escape("'\\udcff' in position 0: surrogates not allowed")),
        # A lone surrogate has no UTF-8 form: the entry and the table are named.
        (lambda: {"fields": ["name", "\ud800"]}, UnicodeEncodeError, re.escape("surrogates not allowed in the fields entry '\\ud800' of table 'bots'") + "$"),
    ],
)
def test_refusals_before_the_registry_is_consulted(bot, arguments, error, message):
    for dictionaries in (Dictionaries(), failed_registry(bot)):
        with pytest.raises(error, match=message):
            register(dictionaries, **arguments())
        assert dictionaries.table_names == []


@pytest.mark.parametrize(
    "make, message",
    [(failed_registry, FAILED), (begun_registry, BEGUN)],
)
def test_a_failed_registry_reports_its_failure_and_a_begun_one_its_beginning(bot, make, message):
    dictionaries = make(bot)
    names = dictionaries.table_names
    with pytest.raises(RuntimeError, match=message):
        register(dictionaries, Object, "objects", "o")
    assert dictionaries.table_names == names


@pytest.mark.parametrize("name, prefix", [("", "c"), ("bots", ""), ("bots", "c1"), ("bots", "c0")])
def test_empty_names_and_prefixes_ending_in_a_digit_are_refused(name, prefix):
    dictionaries = Dictionaries()
    with pytest.raises(ValueError, match=BAD_NAME):
        register(dictionaries, name=name, prefix=prefix)
    # A corrected registration of the same type follows.
    register(dictionaries, name="bots", prefix="c")
    assert dictionaries.table_names == [("bots", "c")]


@pytest.mark.parametrize("name, prefix", [("bots9", "1c"), ("bots", "c_"), ("bots", "cé"), ("bots", "c٣")])
def test_only_an_ascii_digit_at_the_end_of_the_prefix_is_refused(name, prefix):
    dictionaries = Dictionaries()
    register(dictionaries, name=name, prefix=prefix)
    assert dictionaries.table_names == [(name, prefix)]


def test_a_type_has_one_table_and_names_and_prefixes_are_unique():
    dictionaries = Dictionaries()
    register(dictionaries, ConceptBot, "A", "P")
    with pytest.raises(ValueError, match="Type already has a dictionary table"):
        register(dictionaries, ConceptBot, "other", "q")
    for name, prefix in [("A", "q"), ("other", "P")]:
        with pytest.raises(ValueError, match="Table names and prefixes must be unique"):
            register(dictionaries, Object, name, prefix)
    # A name is compared with names only, a prefix with prefixes only, and
    # both byte for byte.
    register(dictionaries, Object, "P", "a")
    assert dictionaries.table_names == [("A", "P"), ("P", "a")]


def test_a_refused_registration_releases_the_projection():
    dictionaries = registry((ConceptBot, "c"))

    def project(value):
        return {}

    before = sys.getrefcount(project)
    with pytest.raises(ValueError):
        register(dictionaries, project=project)
    with pytest.raises(ValueError):
        register(dictionaries, Object, "objects", "o1", project=project)
    assert sys.getrefcount(project) == before
    register(dictionaries, Object, "objects", "o", project=project)
    assert sys.getrefcount(project) == before + 1


def test_fields_and_project_by_position_keyword_or_left_out(objects):
    first, second, third = Dictionaries(), Dictionaries(), Dictionaries()
    serialization.register_table(first, Object, "objects", "o")
    serialization.register_table(second, Object, "objects", "o", None, None)
    serialization.register_table(dictionaries=third, native_type=Object, name="objects", prefix="o", project=None, fields=None)
    for dictionaries in (first, second, third):
        serialization.serialize(dictionaries, objects[0])
        assert rows(dictionaries, Object) == [{"name": "b"}]


@pytest.mark.parametrize(
    "fields, row",
    [
        (["name"], {"name": "b"}),
        (["name", "name"], {"name": "b"}),
        (("name", "other"), {"name": "b"}),
        ((name for name in ["name"]), {"name": "b"}),
        ({"name": 1}, {"name": "b"}),
        ([], {}),
        (["Name"], {}),
        (["other"], {}),
    ],
)
def test_the_selection_decides_the_default_columns(objects, fields, row):
    dictionaries = Dictionaries()
    register(dictionaries, Object, "objects", "o", fields=fields)
    serialization.serialize(dictionaries, objects[0])
    assert rows(dictionaries, Object) == [row]


def test_rows_of_a_type_without_columns_are_empty_objects(bot):
    for fields in (None, [], ["name"]):
        dictionaries = Dictionaries()
        register(dictionaries, fields=fields)
        serialization.serialize(dictionaries, bot)
        assert rows(dictionaries, ConceptBot) == [{}]
