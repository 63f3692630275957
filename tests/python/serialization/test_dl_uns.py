"""Tables of the Uns description-logic constructors: schemas, the rows of the
comparisons, connectives and constants, selection, failures and registration."""

import re

import dl_probes as probe
import pytest
from dl_helpers import base_repository, ext_repository, uns_repository
from serialization_helpers import PREDICATES, UNS_CLASSES, Object, registry, rows
from vurevoz._vurevoz import kr, serialization

U = kr.dl.uns.semantics
FAILED = "Serialization failed; create a new dictionary registry"


def uns_registry(*, leave_out=()):
    tables = [(cls, cls.__name__ + "#") for cls, _ in UNS_CLASSES if cls not in leave_out]
    return registry(*tables, (Object, "o"), *zip(PREDICATES, ("ps", "pf", "pd")))


@pytest.fixture
def repository():
    return uns_repository()


def parse(text, repository):
    return probe.parse_uns(text, repository)


def test_the_schema_list_has_the_76_uns_table_types_of_the_uns_submodule():
    # test_fields.py compares every class's `Fields` with this list.
    assert len(UNS_CLASSES) == 76
    assert {cls.__module__ for cls, _ in UNS_CLASSES} == {"vurevoz._vurevoz.kr.dl.uns.semantics"}
    assert "identifier" not in U.BooleanConstant.Fields.__members__ and "identifier" not in U.NumericalConstant.Fields.__members__


@pytest.mark.parametrize(
    "text, tables",
    [
        # One handle row for the repeated operand.
        (
            "(b_and (b_const true) (b_const true))",
            {
                U.Boolean: [{"variant": "BooleanAnd#0"}, {"variant": "BooleanConstant#0"}],
                U.BooleanAnd: [{"lhs": "Boolean#1", "rhs": "Boolean#1"}],
                U.BooleanConstant: [{"value": True}],
            },
        ),
        (
            "(n_add (n_add (n_const 1) (n_const 4294967295)) (n_const 1))",
            {
                U.Numerical: [
                    {"variant": "NumericalAdd#0"},
                    {"variant": "NumericalAdd#1"},
                    {"variant": "NumericalConstant#0"},
                    {"variant": "NumericalConstant#1"},
                ],
                U.NumericalAdd: [{"lhs": "Numerical#1", "rhs": "Numerical#2"}, {"lhs": "Numerical#2", "rhs": "Numerical#3"}],
                U.NumericalConstant: [{"value": 1}, {"value": 4294967295}],
            },
        ),
        (
            "(n_lt (n_count (c_top)) (n_const 3))",
            {
                U.Boolean: [{"variant": "NumericalLt#0"}],
                U.NumericalLt: [{"lhs": "Numerical#0", "rhs": "Numerical#1"}],
                U.NumericalCount: [{"arg": "Concept#0"}],
            },
        ),
        ("(b_not (b_not (b_const false)))", {U.BooleanNot: [{"arg": "Boolean#1"}, {"arg": "Boolean#2"}], U.BooleanConstant: [{"value": False}]}),
        ("(b_ge (b_const true) (b_const false))", {U.BooleanGe: [{"lhs": "Boolean#1", "rhs": "Boolean#2"}]}),
        (
            "(n_max (n_distance (c_top) (r_universal) (c_bot)) (n_count (r_universal)))",
            {
                U.NumericalMax: [{"lhs": "Numerical#1", "rhs": "Numerical#2"}],
                U.NumericalDistance: [{"lhs": "Concept#0", "mid": "Role#0", "rhs": "Concept#1"}],
                U.NumericalCount: [{"arg": "Role#0"}],
            },
        ),
        (
            '(c_fillers (r_atomic_state "on") "b" "a")',
            {U.ConceptRoleFillers: [{"objects": ["o0", "o1"], "role": "Role#0"}], U.RoleAtomicStateFluent: [{"predicate": "pf0", "polarity": True}]},
        ),
        ("(c_one_of)", {U.ConceptOneOf: [{"objects": []}]}),
    ],
)
def test_rows(repository, text, tables):
    dictionaries = uns_registry()
    serialization.serialize(dictionaries, parse(text, repository))
    for cls, expected in tables.items():
        assert rows(dictionaries, cls) == expected, cls.__name__


def test_a_selection_keeps_schema_order(repository):
    dictionaries = uns_registry(leave_out=(U.NumericalSub,))
    serialization.register_table(dictionaries, U.NumericalSub, "subs", "s", fields=["rhs", "lhs"])
    serialization.serialize(dictionaries, parse("(n_sub (n_const 2) (n_const 1))", repository))
    assert list(rows(dictionaries, U.NumericalSub)[0]) == ["lhs", "rhs"]


def test_a_missing_numerical_handle_table_fails_the_comparison(repository):
    dictionaries = registry((U.Boolean, "B"), (U.NumericalEq, "e"), (U.NumericalConstant, "c"))
    handle = "zub::View<zub::Index<talvo::kr::dl::Constructor<talvo::kr::UnsFamilyTag, talvo::kr::dl::NumericalTag> >, talvo::kr::dl::BasicConstructorRepository<talvo::kr::UnsFamilyTag> >"
    with pytest.raises(ValueError, match="^" + re.escape("Unregistered serialization type: " + handle) + "$"):
        serialization.serialize(dictionaries, parse("(n_eq (n_const 1) (n_const 2))", repository))
    with pytest.raises(RuntimeError, match=FAILED):
        rows(dictionaries, U.NumericalEq)


def test_the_concept_tables_of_three_families_stand_side_by_side():
    families = [
        (kr.dl.base.semantics, "b", probe.parse_base("(c_top)", base_repository())),
        (kr.dl.ext.semantics, "e", probe.parse_ext("(c_top)", ext_repository())),
        (U, "u", probe.parse_uns("(c_top)", uns_repository())),
    ]
    dictionaries = registry(
        *((semantics.Concept, prefix) for semantics, prefix, _ in families), *((semantics.ConceptTop, prefix + "t") for semantics, prefix, _ in families)
    )
    texts = [serialization.serialize(dictionaries, top) for _, _, top in families]
    assert texts == ["b0", "e0", "u0"]
    assert [rows(dictionaries, semantics.Concept) for semantics, _, _ in families] == [[{"variant": "bt0"}], [{"variant": "et0"}], [{"variant": "ut0"}]]
    with pytest.raises(TypeError, match="^fields must contain strings or members of native_type.Fields$"):
        serialization.register_table(registry(), U.BooleanNonempty, "nonempty", "n", fields=[kr.dl.base.semantics.BooleanNonempty.Fields.arg])


@pytest.mark.parametrize("cls", [U.BooleanEqIndex, U.BooleanEqData, U.ConceptData, kr.dl.uns.ConceptConstructorIndex])
def test_index_and_data_classes_are_no_table_types(cls):
    with pytest.raises(TypeError, match="^this native type cannot be registered as a table$"):
        serialization.register_table(registry(), cls, "t", "t")


def test_a_handle_made_after_clear_gets_a_row_of_its_own(repository):
    dictionaries = uns_registry()
    before = parse("(b_const true)", repository)
    assert serialization.serialize(dictionaries, before) == "Boolean#0"
    repository.clear()
    after = parse("(b_const false)", repository)
    assert after.get_index() == before.get_index()
    assert serialization.serialize(dictionaries, after) == "Boolean#1"
    assert rows(dictionaries, U.BooleanConstant) == [{"value": True}, {"value": False}]
