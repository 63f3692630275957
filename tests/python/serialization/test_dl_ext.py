"""Tables of the Ext description-logic constructors and of their register and
argument declarations: schemas, rows, selection, failures and registration."""

import re

import dl_probes as probe
import pytest
from dl_helpers import declare, ext_repository
from serialization_helpers import EXT_CLASSES, PREDICATES, Object, registry, rows
from vurevoz._vurevoz import kr, serialization

E = kr.dl.ext
S = kr.dl.ext.semantics
FAILED = "Serialization failed; create a new dictionary registry"


def prefix_of(cls):
    """Kinds and handles by their name, declarations marked "D"."""
    return ("D" if cls.__module__.endswith(".ext") else "") + cls.__name__ + "#"


def ext_registry(*, leave_out=()):
    tables = [(cls, prefix_of(cls)) for cls, _ in EXT_CLASSES if cls not in leave_out]
    return registry(*tables, (Object, "o"), *zip(PREDICATES, ("ps", "pf", "pd")))


@pytest.fixture
def repository():
    repository = ext_repository()
    for declaration, name, identifier in [
        ("ConceptRegister", "x", 0),
        ("RoleRegister", "x", 0),
        ("RoleRegister", "y", 1),
        ("ConceptArgument", "y", 0),
        ("RoleArgument", "y", 0),
        ("BooleanArgument", "flag", 2),
        ("NumericalArgument", "n", 4000),
    ]:
        declare(repository, declaration, name, identifier)
    return repository


def parse(text, repository):
    return probe.parse_ext(text, repository)


def test_the_schema_list_has_the_65_ext_table_types():
    # test_fields.py compares every class's `Fields` with this list.
    assert len(EXT_CLASSES) == 65


def test_namesakes_have_fields_of_their_own():
    for name in ("ConceptRegister", "ConceptArgument", "RoleRegister"):
        kind, declaration = getattr(S, name).Fields, getattr(E, name).Fields
        assert kind.__qualname__ == declaration.__qualname__ == name + ".Fields"
        assert (kind.__module__, declaration.__module__) == ("vurevoz._vurevoz.kr.dl.ext.semantics", "vurevoz._vurevoz.kr.dl.ext")
        assert [m.value for m in kind] != [m.value for m in declaration]
    # The Base namesake of an Ext kind is another class with another table.
    assert kr.dl.base.semantics.ConceptBot is not S.ConceptBot


def test_a_register_concept_writes_its_handle_kind_and_declaration_rows(repository):
    dictionaries = ext_registry()
    assert serialization.serialize(dictionaries, parse("(c_register x)", repository)) == "Concept#0"
    assert rows(dictionaries, S.Concept) == [{"variant": "ConceptRegister#0"}]
    assert rows(dictionaries, S.ConceptRegister) == [{"register": "DConceptRegister#0"}]
    assert rows(dictionaries, E.ConceptRegister) == [{"name": "x", "identifier": 0}]
    # The role register of equal name and identifier is another declaration in another table.
    serialization.serialize(dictionaries, parse("(r_inverse (r_register x))", repository))
    assert rows(dictionaries, S.Role) == [{"variant": "RoleInverse#0"}, {"variant": "RoleRegister#0"}]
    assert rows(dictionaries, S.RoleInverse) == [{"arg": "Role#1"}]
    assert rows(dictionaries, E.RoleRegister) == [{"name": "x", "identifier": 0}]
    assert rows(dictionaries, E.ConceptRegister) == [{"name": "x", "identifier": 0}]


def test_a_declaration_serialized_first_keeps_its_one_row(repository):
    dictionaries = ext_registry()
    declaration = declare(repository, "ConceptArgument", "y", 0)
    assert serialization.serialize(dictionaries, declaration) == "DConceptArgument#0"
    serialization.serialize(dictionaries, parse("(c_and (c_argument y) (c_argument y))", repository))
    assert rows(dictionaries, E.ConceptArgument) == [{"name": "y", "identifier": 0}]
    assert rows(dictionaries, S.ConceptArgument) == [{"argument": "DConceptArgument#0"}]


def test_declaration_names_and_identifiers_are_written_whole(repository):
    dictionaries = ext_registry()
    data = E.ConceptRegisterData()
    data.name = "a register name longer than fifteen bytes: é"
    default = repository.get_or_create(data)
    maximal = declare(repository, "NumericalArgument", "", 4294967295)
    assert [serialization.serialize(dictionaries, value) for value in (default, maximal)] == ["DConceptRegister#0", "DNumericalArgument#0"]
    assert rows(dictionaries, E.ConceptRegister) == [{"name": data.name, "identifier": 4294967295}]
    assert rows(dictionaries, E.NumericalArgument) == [{"name": "", "identifier": 4294967295}]


@pytest.mark.parametrize(
    "text, kind, row, declaration, declaration_row",
    [
        ("(c_argument y)", "ConceptArgument", {"argument": "DConceptArgument#0"}, "ConceptArgument", {"name": "y", "identifier": 0}),
        ("(r_argument y)", "RoleArgument", {"argument": "DRoleArgument#0"}, "RoleArgument", {"name": "y", "identifier": 0}),
        ("(r_register y)", "RoleRegister", {"register": "DRoleRegister#0"}, "RoleRegister", {"name": "y", "identifier": 1}),
        ("(b_argument flag)", "BooleanArgument", {"argument": "DBooleanArgument#0"}, "BooleanArgument", {"name": "flag", "identifier": 2}),
        ("(n_argument n)", "NumericalArgument", {"argument": "DNumericalArgument#0"}, "NumericalArgument", {"name": "n", "identifier": 4000}),
    ],
)
def test_reference_kinds_of_every_category(repository, text, kind, row, declaration, declaration_row):
    dictionaries = ext_registry()
    handle = parse(text, repository)
    serialization.serialize(dictionaries, handle)
    assert rows(dictionaries, type(handle)) == [{"variant": kind + "#0"}]
    assert rows(dictionaries, getattr(S, kind)) == [row]
    assert rows(dictionaries, getattr(E, declaration)) == [declaration_row]


@pytest.mark.parametrize(
    "text, kind, row",
    [
        ("(b_nonempty (r_argument y))", "BooleanNonempty", {"arg": "Role#0"}),
        ("(n_count (c_register x))", "NumericalCount", {"arg": "Concept#0"}),
        ("(n_distance (c_register x) (r_register y) (c_top))", "NumericalDistance", {"lhs": "Concept#0", "mid": "Role#0", "rhs": "Concept#1"}),
        ('(c_and (c_register x) (c_atomic_state "cell"))', "ConceptIntersection", {"lhs": "Concept#0", "rhs": "Concept#1"}),
    ],
)
def test_base_kinds_over_references(repository, text, kind, row):
    dictionaries = ext_registry()
    serialization.serialize(dictionaries, probe.held(parse(text, repository)))
    assert rows(dictionaries, getattr(S, kind)) == [row]


def test_a_kind_table_without_its_reference_column_needs_no_declaration_table(repository):
    dictionaries = registry((S.Concept, "C"), (S.ConceptIntersection, "i"))
    serialization.register_table(dictionaries, S.ConceptRegister, "registers", "r", fields=["reference"])
    serialization.register_table(dictionaries, S.ConceptArgument, "arguments", "a", fields=["argument"])
    serialization.register_table(dictionaries, E.ConceptArgument, "declarations", "d", fields=["argument"])
    serialization.serialize(dictionaries, parse("(c_and (c_register x) (c_argument y))", repository))
    assert rows(dictionaries, S.ConceptRegister) == [{}]
    assert rows(dictionaries, S.ConceptArgument) == [{"argument": "d0"}]
    assert rows(dictionaries, E.ConceptArgument) == [{}]


def test_a_missing_declaration_table_fails_the_registry(repository):
    dictionaries = ext_registry(leave_out=(E.ConceptRegister,))
    declaration_type = (
        "zub::View<zub::Index<talvo::kr::dl::Register<talvo::kr::dl::ConceptTag> >, talvo::kr::dl::BasicConstructorRepository<talvo::kr::ExtFamilyTag> >"
    )
    with pytest.raises(ValueError, match="^" + re.escape("Unregistered serialization type: " + declaration_type) + "$"):
        serialization.serialize(dictionaries, probe.held(parse("(c_register x)", repository)))
    with pytest.raises(RuntimeError, match=FAILED):
        serialization.serialize(dictionaries, parse("(c_top)", repository))


def test_fields_of_a_namesake_are_refused():
    dictionaries = registry()
    with pytest.raises(TypeError, match="^fields must contain strings or members of native_type.Fields$"):
        serialization.register_table(dictionaries, E.ConceptArgument, "arguments", "a", fields=[S.ConceptArgument.Fields.argument])
    serialization.register_table(dictionaries, E.ConceptArgument, "arguments", "a", fields=[E.ConceptArgument.Fields.name])


def test_every_ext_type_registers_beside_the_base_ones(repository):
    dictionaries = ext_registry()
    base = kr.dl.base.semantics
    serialization.register_table(dictionaries, base.ConceptBot, "base bots", "b")
    serialization.serialize(dictionaries, probe.held(parse("(c_bot)", repository)))
    assert rows(dictionaries, S.ConceptBot) == [{}]
    assert rows(dictionaries, base.ConceptBot) == []
    with pytest.raises(ValueError, match="^Type already has a dictionary table$"):
        serialization.register_table(ext_registry(), E.ConceptRegister, "again", "again")
    for cls in (S.ConceptRegisterIndex, S.ConceptRegisterData, E.ConceptRegisterData, E.ConceptRegisterIdentifier):
        with pytest.raises(TypeError, match="^this native type cannot be registered as a table$"):
            serialization.register_table(registry(), cls, "t", "t")
