"""Tables of denotations: member objects and object pairs in index order,
values, selection and failures, and denotations of distinct repositories."""

import dl_probes as probe
import pytest
from evaluation_helpers import Evaluation
from serialization_helpers import Object, registry, rows
from vurevoz._vurevoz import kr, serialization

S = kr.dl.base.semantics
DENOTATIONS = [(S.ConceptDenotation, "cd"), (S.RoleDenotation, "rd"), (S.BooleanDenotation, "bd"), (S.NumericalDenotation, "nd")]
FAILED = "Serialization failed; create a new dictionary registry"


def denotation_registry(*, objects=True):
    return registry(*DENOTATIONS, *([(Object, "o")] if objects else []))


def names(dictionaries):
    return [row["name"] for row in rows(dictionaries, Object)]


@pytest.fixture(scope="module")
def chain():
    """Blocks a, b, c, d: objects 0 to 3."""
    return Evaluation("chain.pddl")


@pytest.mark.parametrize(
    "text, cls, row, objects",
    [
        ('(c_some (r_atomic_state "on") (c_top))', S.ConceptDenotation, {"values": ["o0", "o1", "o2"]}, ["a", "b", "c"]),
        ('(c_atomic_state "clear")', S.ConceptDenotation, {"values": ["o0"]}, ["a"]),
        ("(c_bot)", S.ConceptDenotation, {"values": []}, []),
        # The pairs (0, 1) and (2, 0): by first object, the first of a pair met first.
        ('(r_atomic_state "edge")', S.RoleDenotation, {"values": [["o0", "o1"], ["o2", "o0"]]}, ["a", "b", "c"]),
        ('(r_identity (c_some (r_atomic_state "on") (c_top)))', S.RoleDenotation, {"values": [["o0", "o0"], ["o1", "o1"], ["o2", "o2"]]}, ["a", "b", "c"]),
        ("(r_complement (r_universal))", S.RoleDenotation, {"values": []}, []),
        ('(b_nonempty (c_atomic_state "clear"))', S.BooleanDenotation, {"value": True}, []),
        ('(b_atomic_state "done" true)', S.BooleanDenotation, {"value": False}, []),
        ('(n_count (c_atomic_state "block"))', S.NumericalDenotation, {"value": 4}, []),
        ('(n_count (c_atomic_state "held"))', S.NumericalDenotation, {"value": 0}, []),
        ('(n_distance (c_atomic_state "clear") (r_atomic_state "on") (c_bot))', S.NumericalDenotation, {"value": 4294967295}, []),
    ],
)
def test_rows_of_each_denotation(chain, text, cls, row, objects):
    dictionaries = denotation_registry()
    denotation = chain.evaluate(text)
    assert type(denotation) is cls
    prefix = dict(DENOTATIONS)[cls]
    assert [serialization.serialize(dictionaries, denotation) for _ in range(2)] == [prefix + "0"] * 2
    assert rows(dictionaries, cls) == [row]
    assert names(dictionaries) == objects


def test_objects_of_denotations_and_constructors_share_rows(chain):
    dictionaries = denotation_registry()
    serialization.serialize(dictionaries, chain.evaluate('(c_some (r_atomic_state "on") (c_top))'))
    nominal = probe.held(chain.parse('(c_nominal "c")'))
    assert serialization.serialize(dictionaries, nominal.get_object()) == "o2"
    assert names(dictionaries) == ["a", "b", "c"]


def test_members_beyond_the_first_word():
    evaluation = Evaluation("objects33.pddl")
    dictionaries = denotation_registry()
    serialization.serialize(dictionaries, evaluation.evaluate('(c_atomic_state "clear")'))
    assert rows(dictionaries, S.ConceptDenotation) == [{"values": ["o0"]}]
    assert names(dictionaries) == ["o32"]
    serialization.serialize(dictionaries, evaluation.evaluate("(c_top)"))
    assert rows(dictionaries, S.ConceptDenotation)[1] == {"values": [f"o{i}" for i in range(1, 33)] + ["o0"]}
    assert names(dictionaries) == ["o32", *(f"o{i}" for i in range(32))]
    serialization.serialize(dictionaries, evaluation.evaluate('(r_atomic_state "on")'))
    assert rows(dictionaries, S.RoleDenotation) == [{"values": [["o1", "o0"]]}]


def test_a_selection_without_the_column_reads_nothing(chain):
    dictionaries = registry()
    for cls, prefix in DENOTATIONS:
        serialization.register_table(dictionaries, cls, prefix + "s", prefix, fields=[])
    for text in ("(c_top)", "(r_universal)", "(b_nonempty (c_top))", "(n_count (c_top))"):
        serialization.serialize(dictionaries, chain.evaluate(text))
    assert [rows(dictionaries, cls) for cls, _ in DENOTATIONS] == [[{}]] * 4


def test_a_projection_writes_the_row(chain):
    dictionaries = registry((S.ConceptDenotation, "cd"))
    serialization.register_table(dictionaries, S.BooleanDenotation, "booleans", "bd", project=lambda value: {"text": str(value)})
    serialization.serialize(dictionaries, chain.evaluate("(b_nonempty (c_top))"))
    assert rows(dictionaries, S.BooleanDenotation) == [{"text": "true"}]


def test_members_need_the_object_table_and_empty_sets_do_not(chain):
    dictionaries = denotation_registry(objects=False)
    assert serialization.serialize(dictionaries, chain.evaluate("(c_bot)")) == "cd0"
    # The object view's name is the demangler's text, or the mangled name where it gives none.
    with pytest.raises(
        ValueError, match="^Unregistered serialization type: (zub::View<zub::Index<zub::formalism::Object<|N3zub4ViewINS_5IndexINS_9formalism6Object)"
    ):
        serialization.serialize(dictionaries, chain.evaluate("(c_top)"))
    with pytest.raises(RuntimeError, match=FAILED):
        rows(dictionaries, S.ConceptDenotation)


def test_denotations_of_distinct_repositories_get_rows_of_their_own():
    # Every evaluation makes its own factory, whose first repository has identity 0.
    first, second = Evaluation("chain.pddl"), Evaluation("objects33.pddl")
    dictionaries = denotation_registry()
    a = first.evaluate('(c_atomic_state "clear")')
    b = second.evaluate('(c_atomic_state "clear")')
    assert a.get_index() == b.get_index()
    assert [serialization.serialize(dictionaries, value) for value in (a, b, first.evaluate('(c_atomic_state "clear")'))] == ["cd0", "cd1", "cd0"]
    assert rows(dictionaries, S.ConceptDenotation) == [{"values": ["o0"]}, {"values": ["o1"]}]
    assert names(dictionaries) == ["a", "o32"]
