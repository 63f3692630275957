"""`serialize` and `table`: reference texts and row ids, rows read back,
the registry's life cycle and the keep-alive of serialized values."""

import re
import sys

import duvur
import pytest
from dl_helpers import KINDS_PROBLEM, base_repository, kinds_domain
from redozurarov.serialization import Dictionaries
from serialization_helpers import ConceptBot, Object, parse, registry, rows
from stale_views import NOT_FOUND
from vurevoz._vurevoz import kr, serialization

FAILED = "Serialization failed; create a new dictionary registry"
ConceptNegation = kr.dl.base.semantics.ConceptNegation
BOT_TYPE = (
    "zub::View<zub::Index<talvo::kr::dl::Concept<talvo::kr::BaseFamilyTag, talvo::kr::dl::BotTag> >, "
    "talvo::kr::dl::BasicConstructorRepository<talvo::kr::BaseFamilyTag> >"
)


class DerivedBot(ConceptBot):
    pass


def test_a_value_gets_one_row_and_its_reference_text_every_time(bot, repository):
    dictionaries = registry((ConceptBot, "c"))
    assert not dictionaries.begun
    assert [serialization.serialize(dictionaries, bot) for _ in range(2)] == ["c0", "c0"]
    assert parse("(c_bot)", repository) == bot
    assert serialization.serialize(dictionaries, parse("(c_bot)", repository)) == "c0"
    assert rows(dictionaries, ConceptBot) == [{}]
    assert (dictionaries.begun, dictionaries.failed) == (True, False)


def test_bottom_concepts_of_distinct_repositories_are_distinct_rows():
    bots = [parse("(c_bot)", base_repository()) for _ in range(11)]
    dictionaries = registry((ConceptBot, "c"))
    assert [serialization.serialize(dictionaries, bot) for bot in bots] == [f"c{i}" for i in range(11)]
    assert rows(dictionaries, ConceptBot) == [{}] * 11


def test_objects_reached_through_different_paths_share_their_row(repository, objects):
    # The nominal's object and the listed object name the layer that holds
    # "a"; another task's "a" is another object.
    nominal = parse('(c_nominal "a")', repository).get_object()
    other_task = duvur.LiftedPlanningTask.from_text(kinds_domain(), KINDS_PROBLEM)
    other = parse('(c_nominal "a")', base_repository(other_task.domain)).get_object()
    dictionaries = registry((Object, "o"))
    texts = [serialization.serialize(dictionaries, value) for value in (*objects, nominal, other)]
    assert texts == ["o0", "o1", "o1", "o2"]
    assert rows(dictionaries, Object) == [{"name": "b"}, {"name": "a"}, {"name": "a"}]


def test_values_of_no_native_type_are_refused_and_the_registry_untouched(repository):
    dictionaries = registry((ConceptBot, "c"))
    for value in (5, "c0", None, ConceptBot, dictionaries, kr.dl.base.semantics.ConceptBotIndex(0), repository):
        with pytest.raises(TypeError, match="this native type does not support serialization"):
            serialization.serialize(dictionaries, value)
    assert (dictionaries.begun, dictionaries.failed) == (False, False)
    with pytest.raises(TypeError, match=re.escape("serialize(): incompatible function arguments")):
        serialization.serialize(None, 5)


def negation(repository):
    return parse("(c_not (c_top))", repository)


def cleared_negation(_):
    """A negation whose record its repository's clear() removed."""
    repository = base_repository()
    value = negation(repository)
    repository.clear()
    return value


def raising(value):
    raise LookupError("from the projection")


# (the failing way, the negations table's projection, the value serialized, the error, its text)
FAILURES = [
    ("a class without a table", None, lambda repository: parse("(c_bot)", repository), ValueError, re.escape("Unregistered serialization type: " + BOT_TYPE)),
    ("a view of a cleared repository", None, cleared_negation, IndexError, NOT_FOUND),
    ("a projection that raises", raising, negation, LookupError, "^from the projection$"),
    ("a projection that returns a list", lambda value: [("arg", 1)], negation, TypeError, "^project must return a dict$"),
    ("a projection that returns a number", lambda value: 2**70, negation, TypeError, "^project must return a dict$"),
    ("a column out of the 64-bit range", lambda value: {"arg": 2**70}, negation, OverflowError, None),
]


@pytest.mark.parametrize(("project", "failing", "error", "message"), [case[1:] for case in FAILURES], ids=[case[0] for case in FAILURES])
def test_a_failed_serialization_fails_the_registry_for_good(repository, objects, project, failing, error, message):
    dictionaries = registry((Object, "o"))
    serialization.register_table(dictionaries, ConceptNegation, "negations", "n", project=project)
    assert serialization.serialize(dictionaries, objects[0]) == "o0"
    with pytest.raises(error, match=message):
        serialization.serialize(dictionaries, failing(repository))
    assert (dictionaries.begun, dictionaries.failed) == (True, True)
    # The rows written before are out of reach with the registry.
    for call in (
        lambda: serialization.serialize(dictionaries, objects[0]),
        lambda: serialization.serialize(dictionaries, objects[1]),
        lambda: serialization.table(dictionaries, Object),
        lambda: serialization.table(dictionaries, ConceptNegation),
        lambda: serialization.register_table(dictionaries, ConceptBot, "bots", "c"),
    ):
        with pytest.raises(RuntimeError, match=f"^{FAILED}$"):
            call()
    # The type test still comes before the registry's state.
    with pytest.raises(TypeError, match="does not support serialization"):
        serialization.serialize(dictionaries, 5)


def test_a_value_of_no_native_type_leaves_the_rows_and_the_registry_usable(objects):
    dictionaries = registry((Object, "o"))
    assert serialization.serialize(dictionaries, objects[0]) == "o0"
    with pytest.raises(TypeError, match="^this native type does not support serialization$"):
        serialization.serialize(dictionaries, 5)
    assert (dictionaries.begun, dictionaries.failed) == (True, False)
    assert serialization.serialize(dictionaries, objects[1]) == "o1"
    assert rows(dictionaries, Object) == [{"name": "b"}, {"name": "a"}]


def test_serialized_values_live_as_long_as_the_registry(repository, bot, objects):
    dictionaries = registry((ConceptBot, "c"))
    before = sys.getrefcount(bot)
    serialization.serialize(dictionaries, bot)
    serialization.serialize(dictionaries, bot)
    assert sys.getrefcount(bot) == before + 2
    # A call that raises keeps nothing.
    with pytest.raises(ValueError):
        serialization.serialize(dictionaries, objects[0])
    with pytest.raises(RuntimeError):
        serialization.serialize(dictionaries, bot)
    assert sys.getrefcount(bot) == before + 2
    del dictionaries
    assert sys.getrefcount(bot) == before


def test_table_returns_a_new_snapshot_of_the_rows_on_every_call(objects):
    dictionaries = registry((ConceptBot, "c"), (Object, "o"))
    assert rows(dictionaries, Object) == []
    serialization.serialize(dictionaries, objects[0])
    first, second = rows(dictionaries, Object), rows(dictionaries, Object)
    assert first == second == [{"name": "b"}] and first is not second
    serialization.serialize(dictionaries, objects[1])
    assert first == [{"name": "b"}]
    assert rows(dictionaries, Object) == [{"name": "b"}, {"name": "a"}]
    assert rows(dictionaries, ConceptBot) == []


def test_table_chooses_a_table_type_by_its_very_class(bot):
    dictionaries = registry((ConceptBot, "c"))
    for native_type in (DerivedBot, kr.dl.base.semantics.ConceptBotIndex, kr.dl.base.semantics.ConceptBotData, int, kr.dl.base.grammar.ConceptBot):
        with pytest.raises(TypeError, match="this native type cannot be registered as a table"):
            serialization.table(dictionaries, native_type)
    for native_type in (5, None, bot):
        with pytest.raises(TypeError, match=re.escape("table(): incompatible function arguments")):
            serialization.table(dictionaries, native_type)
    with pytest.raises(ValueError, match="Type has no registered dictionary table"):
        serialization.table(dictionaries, Object)
    # Reading rows never begins serialization.
    assert not dictionaries.begun
    serialization.register_table(dictionaries, Object, "objects", "o")
    assert dictionaries.table_names == [("cs", "c"), ("objects", "o")]


def test_a_table_is_the_registrys_own(bot):
    registered, other = registry((ConceptBot, "c")), Dictionaries()
    serialization.serialize(registered, bot)
    with pytest.raises(ValueError, match="Type has no registered dictionary table"):
        serialization.table(other, ConceptBot)
