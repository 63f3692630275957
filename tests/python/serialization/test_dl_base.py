"""Tables of the Base description-logic constructors: their schemas, the rows
of every kind with their nested category, predicate and object rows, column
selection, failures and registration."""

import re

import dl_probes as probe
import duvur
import pytest
from dl_helpers import BASE_TEXTS, base_repository, kinds_task, view_hash
from serialization_helpers import BASE_CLASSES, BASE_COLUMNS, PREDICATES, Object, family_registry, registry, rows
from vurevoz._vurevoz import kr, serialization

semantics = kr.dl.base.semantics
FAILED = "Serialization failed; create a new dictionary registry"


def base_type(name):
    """The demangled view type of the Base record type `name` (of `talvo::kr::dl`)."""
    return f"zub::View<zub::Index<talvo::kr::dl::{name} >, talvo::kr::dl::BasicConstructorRepository<talvo::kr::BaseFamilyTag> >"


def category(text, repository):
    return probe.parse_base(text, repository)


def table_of(dictionaries, name):
    return rows(dictionaries, getattr(semantics, name))


@pytest.mark.parametrize("cls", BASE_CLASSES, ids=lambda cls: cls.__qualname__)
def test_fields_are_the_schema_columns(cls):
    fields = vars(cls)["Fields"]
    assert [member.value for member in fields] == BASE_COLUMNS[cls.__name__]
    assert (fields.__qualname__, fields.__module__) == (cls.__qualname__ + ".Fields", "vurevoz._vurevoz.kr.dl.base.semantics")


def test_namesakes_of_the_grammars_are_no_table_types():
    # Only the semantics class stands for a table type; the grammars' namesakes get no Fields.
    assert "Fields" in vars(semantics.ConceptOneOf)
    for module in (kr.dl.base.grammar, kr.dl.base.cnf_grammar):
        assert "Fields" not in vars(module.ConceptOneOf)


def test_an_intersection_numbers_its_rows_in_first_met_order():
    repository = base_repository()
    dictionaries = family_registry(semantics)
    text = '(c_and (c_atomic_state "cell") (c_one_of "b" "home" "b"))'
    assert serialization.serialize(dictionaries, category(text, repository)) == "Concept#0"
    assert table_of(dictionaries, "Concept") == [
        {"variant": "ConceptIntersection#0"},
        {"variant": "ConceptAtomicStateStatic#0"},
        {"variant": "ConceptOneOf#0"},
    ]
    assert table_of(dictionaries, "ConceptIntersection") == [{"lhs": "Concept#1", "rhs": "Concept#2"}]
    assert table_of(dictionaries, "ConceptAtomicStateStatic") == [{"predicate": "ps0", "polarity": True}]
    assert table_of(dictionaries, "ConceptOneOf") == [{"objects": ["o0", "o1", "o0"]}]
    assert rows(dictionaries, PREDICATES[0]) == [{"name": "cell", "arity": 1}]
    assert rows(dictionaries, Object) == [{"name": "b"}, {"name": "home"}]
    # The kind view serializes to the same row as the category's kind.
    kind = probe.parse_base('(c_one_of "b" "home" "b")', repository)
    assert serialization.serialize(dictionaries, probe.held(kind)) == "ConceptOneOf#0"
    assert serialization.serialize(dictionaries, kind) == "Concept#2"


@pytest.mark.parametrize(
    "text, kind, row",
    [
        ('(c_fillers (r_atomic_state "link") "a" "home")', "ConceptRoleFillers", {"objects": ["o0", "o1"], "role": "Role#0"}),
        ("(c_fillers (r_universal))", "ConceptRoleFillers", {"objects": [], "role": "Role#0"}),
        ('(c_nominal "home")', "ConceptNominal", {"object": "o0"}),
        ("(c_exactly 4294967295 (r_universal))", "ConceptExactNumberRestriction", {"n": 4294967295, "role": "Role#0"}),
        ("(c_at_least 0 (r_universal) (c_top))", "ConceptQualifiedAtLeastNumberRestriction", {"n": 0, "role": "Role#0", "concept": "Concept#0"}),
        ("(c_all (r_universal) (c_top))", "ConceptValueRestriction", {"lhs": "Role#0", "rhs": "Concept#0"}),
        ("(r_restriction (r_universal) (c_top))", "RoleRestriction", {"lhs": "Role#0", "rhs": "Concept#0"}),
        ("(r_identity (c_bot))", "RoleIdentity", {"arg": "Concept#0"}),
        ('(b_atomic_goal "done" false)', "BooleanAtomicGoalFluent", {"predicate": "pf0", "polarity": False}),
        ("(n_distance (c_top) (r_inverse (r_universal)) (c_bot))", "NumericalDistance", {"lhs": "Concept#0", "mid": "Role#0", "rhs": "Concept#1"}),
        ("(b_nonempty (c_top))", "BooleanNonempty", {"arg": "Concept#0"}),
        ("(b_nonempty (r_universal))", "BooleanNonempty", {"arg": "Role#0"}),
        ("(n_count (c_top))", "NumericalCount", {"arg": "Concept#0"}),
        ("(n_count (r_inverse (r_universal)))", "NumericalCount", {"arg": "Role#0"}),
        ("(c_and (c_top) (c_top))", "ConceptIntersection", {"lhs": "Concept#0", "rhs": "Concept#0"}),
    ],
)
def test_kind_rows(text, kind, row):
    dictionaries = family_registry(semantics)
    serialization.serialize(dictionaries, probe.held(category(text, base_repository())))
    assert table_of(dictionaries, kind) == [row]
    # Keys come in schema order.
    assert list(table_of(dictionaries, kind)[0]) == BASE_COLUMNS[kind]


def test_rows_without_columns_and_nested_rows_of_every_kind():
    dictionaries = family_registry(semantics)
    repository = base_repository()
    texts = [serialization.serialize(dictionaries, category(text, repository)) for text, _, _ in BASE_TEXTS]
    assert len(set(texts)) == len(BASE_TEXTS)
    for name in ("ConceptBot", "ConceptTop", "RoleUniversal"):
        assert table_of(dictionaries, name) == [{}]
    for cls in BASE_CLASSES:
        written = rows(dictionaries, cls)
        assert written and None not in written
        assert all(list(row) == BASE_COLUMNS[cls.__name__] for row in written)
    # Every predicate of the texts has one row in the table of its kind.
    assert [row["name"] for row in rows(dictionaries, PREDICATES[0])] == ["cell", "link", "sunny"]
    assert [row["name"] for row in rows(dictionaries, PREDICATES[1])] == ["visited", "path", "done"]
    assert [row["name"] for row in rows(dictionaries, PREDICATES[2])] == ["reachable", "near", "finished"]


def test_a_predicate_reached_from_two_kinds_two_categories_and_two_repositories_has_one_row():
    task = kinds_task()
    repository, other = base_repository(task.domain), base_repository(task.domain)
    state = probe.held(category('(c_atomic_state "cell")', repository))
    goal = probe.held(category('(c_atomic_goal "cell" true)', other))
    boolean_data = semantics.BooleanAtomicStateStaticData()
    boolean_data.predicate = duvur.formalism.StaticPredicateIndex(state.get_predicate().get_index())
    boolean = probe.intern(repository, boolean_data)
    dictionaries = family_registry(semantics)
    assert [serialization.serialize(dictionaries, value) for value in (state, goal, boolean)] == [
        "ConceptAtomicStateStatic#0",
        "ConceptAtomicGoalStatic#0",
        "BooleanAtomicStateStatic#0",
    ]
    assert rows(dictionaries, PREDICATES[0]) == [{"name": "cell", "arity": 1}]
    for name in ("ConceptAtomicStateStatic", "ConceptAtomicGoalStatic"):
        assert table_of(dictionaries, name) == [{"predicate": "ps0", "polarity": True}]
    assert table_of(dictionaries, "BooleanAtomicStateStatic") == [{"predicate": "ps0", "polarity": False}]


@pytest.mark.parametrize(
    "name, fields, row",
    [
        ("ConceptAtomicStateStatic", ["polarity"], {"polarity": True}),
        ("ConceptAtomicStateStatic", [], {}),
        ("ConceptAtomicStateStatic", [semantics.ConceptAtomicStateStatic.Fields.predicate, "nothing"], {"predicate": "ps0"}),
        ("ConceptValueRestriction", ["rhs", "lhs"], {"lhs": "Role#0", "rhs": "Concept#0"}),
        ("Concept", [], {}),
    ],
)
def test_selected_columns_only_and_no_rows_for_the_others(name, fields, row):
    tables = [(cls, f"{cls.__name__}#") for cls in BASE_CLASSES if cls.__name__ != name]
    dictionaries = registry(*tables)
    serialization.register_table(dictionaries, getattr(semantics, name), name, name + "#", fields=fields)
    serialization.register_table(dictionaries, PREDICATES[0], "predicates", "ps")
    text = {"ConceptAtomicStateStatic": '(c_atomic_state "cell")', "ConceptValueRestriction": "(c_all (r_universal) (c_top))", "Concept": "(c_top)"}[name]
    value = category(text, base_repository())
    serialization.serialize(dictionaries, value if name == "Concept" else probe.held(value))
    assert table_of(dictionaries, name) == [row]
    assert len(rows(dictionaries, PREDICATES[0])) == ("predicate" in row)
    if name == "Concept":
        assert table_of(dictionaries, "ConceptTop") == []


def test_a_selection_without_predicate_needs_no_predicate_table():
    dictionaries = registry()
    serialization.register_table(dictionaries, semantics.ConceptAtomicStateFluent, "atoms", "a", fields=["polarity"])
    value = probe.held(category('(c_atomic_state "visited")', base_repository()))
    assert serialization.serialize(dictionaries, value) == "a0"
    assert rows(dictionaries, semantics.ConceptAtomicStateFluent) == [{"polarity": True}]


def test_a_projection_replaces_the_default_columns():
    dictionaries = registry((semantics.Concept, "C"))
    seen = []

    def project(value):
        seen.append(value)
        return {"text": str(value)}

    serialization.register_table(dictionaries, semantics.ConceptNegation, "negations", "n", project=project)
    value = category("(c_not (c_top))", base_repository())
    assert serialization.serialize(dictionaries, value) == "C0"
    assert rows(dictionaries, semantics.ConceptNegation) == [{"text": "(c_not (c_top))"}]
    assert [type(item) for item in seen] == [semantics.ConceptNegation]


@pytest.mark.parametrize(
    "missing, text, error, message",
    [
        (
            "ConceptIntersection",
            "(c_and (c_top) (c_bot))",
            ValueError,
            "Unregistered serialization type: " + base_type("Concept<talvo::kr::BaseFamilyTag, talvo::kr::dl::IntersectionTag>"),
        ),
        (
            "ConceptTop",
            "(c_and (c_top) (c_bot))",
            ValueError,
            "Unregistered serialization type: " + base_type("Concept<talvo::kr::BaseFamilyTag, talvo::kr::dl::TopTag>"),
        ),
        (
            "Role",
            "(b_nonempty (r_universal))",
            ValueError,
            "Unregistered serialization type: " + base_type("Constructor<talvo::kr::BaseFamilyTag, talvo::kr::dl::RoleTag>"),
        ),
    ],
)
def test_a_missing_nested_table_leaves_the_reserved_rows_null_and_fails_the_registry(missing, text, error, message):
    dictionaries = registry(*[(cls, f"{cls.__name__}#") for cls in BASE_CLASSES if cls.__name__ != missing])
    with pytest.raises(error, match=re.escape(message) + "$"):
        serialization.serialize(dictionaries, category(text, base_repository()))
    assert dictionaries.failed
    with pytest.raises(RuntimeError, match=FAILED):
        table_of(dictionaries, "Concept" if text.startswith("(c") else "Boolean")
    with pytest.raises(RuntimeError, match=FAILED):
        serialization.serialize(dictionaries, category("(c_top)", base_repository()))


def test_outer_rows_are_null_while_their_nested_rows_are_written():
    dictionaries = registry((semantics.Concept, "C"), (semantics.ConceptTop, "t"))
    # The projection reaches the registry through a list emptied at the end,
    # so that the registry and its projections form no lasting cycle.
    registries, seen = [dictionaries], []

    def project(value):
        seen.append((rows(registries[0], semantics.Concept), rows(registries[0], semantics.ConceptTop)))
        return {}

    serialization.register_table(dictionaries, semantics.ConceptNegation, "negations", "n", project=lambda value: {"arg": value.get_arg()})
    serialization.register_table(dictionaries, semantics.ConceptAtLeastNumberRestriction, "at_least", "l", project=project)
    serialization.serialize(dictionaries, category("(c_not (c_top))", base_repository()))
    assert rows(dictionaries, semantics.Concept) == [{"variant": "n0"}, {"variant": "t0"}]
    assert rows(dictionaries, semantics.ConceptNegation) == [{"arg": "C1"}]
    serialization.serialize(dictionaries, category("(c_at_least 1 (r_universal))", base_repository()))
    registries.clear()
    assert seen == [([{"variant": "n0"}, {"variant": "t0"}, None], [{}])]


@pytest.mark.parametrize("name", ["concept", "role", "boolean", "numerical"])
def test_an_empty_category_handle_fails(name):
    repository = base_repository()
    dictionaries = family_registry(semantics)
    with pytest.raises(RuntimeError, match="^variant::apply: no value$"):
        serialization.serialize(dictionaries, probe.empty_category(repository, name))
    assert dictionaries.failed


@pytest.mark.parametrize("kind", ["BooleanNonemptyData", "NumericalCountData"])
def test_an_empty_concept_or_role_argument_fails(kind):
    repository = base_repository()
    dictionaries = family_registry(semantics)
    value = probe.intern(repository, getattr(semantics, kind)())
    with pytest.raises(RuntimeError, match="^variant::apply: no value$"):
        serialization.serialize(dictionaries, value)


def test_a_view_whose_record_is_gone_fails_on_its_first_column():
    repository = base_repository()
    value = probe.held(category("(c_not (c_top))", repository))
    repository.clear()
    dictionaries = family_registry(semantics)
    with pytest.raises(IndexError, match="^Symbol index not found in local repository.$"):
        serialization.serialize(dictionaries, value)
    # Without a selected column the record is never read.
    fresh = registry()
    serialization.register_table(fresh, semantics.ConceptNegation, "negations", "n", fields=[])
    assert serialization.serialize(fresh, value) == "n0"


def test_a_predicate_no_layer_holds_fails():
    data = semantics.ConceptAtomicStateStaticData()
    data.predicate = duvur.formalism.StaticPredicateIndex(4294967295)
    value = probe.intern(base_repository(), data)
    dictionaries = family_registry(semantics)
    with pytest.raises(IndexError, match="^Symbol index not found in any repository layer.$"):
        serialization.serialize(dictionaries, value)
    # With "polarity" alone its row is written.
    fresh = registry()
    serialization.register_table(fresh, semantics.ConceptAtomicStateStatic, "atoms", "a", fields=["polarity"])
    assert serialization.serialize(fresh, value) == "a0"
    assert rows(fresh, semantics.ConceptAtomicStateStatic) == [{"polarity": False}]


@pytest.mark.parametrize("index, identity, expected", [(0, 0, 0x7703125C94), (5, 1, 0x77031275BE), (0xFFFFFFFF, 0, 0xB5C3125C53)])
def test_the_worked_view_hashes(index, identity, expected):
    assert view_hash(index, identity) == expected


def test_views_hash_as_the_view_key_and_equal_views_share_a_row():
    repository = base_repository()
    first, second = (category("(c_top)", repository) for _ in range(2))
    assert hash(first) == view_hash(first.get_index().value(), repository.get_index())
    dictionaries = family_registry(semantics)
    assert [serialization.serialize(dictionaries, value) for value in (first, second)] == ["Concept#0"] * 2


@pytest.mark.parametrize(
    "native_type",
    [semantics.ConceptOneOfIndex, semantics.ConceptOneOfData, semantics.ConceptIndex, kr.dl.base.grammar.ConceptOneOf, kr.dl.base.cnf_grammar.ConceptOneOf],
    ids=lambda cls: f"{cls.__module__}.{cls.__qualname__}",
)
def test_index_data_and_grammar_classes_are_no_table_types(native_type):
    dictionaries = registry()
    with pytest.raises(TypeError, match="^this native type cannot be registered as a table$"):
        serialization.register_table(dictionaries, native_type, "t", "t")
    # The projection is tested before the class.
    with pytest.raises(TypeError, match="^project must be callable$"):
        serialization.register_table(dictionaries, native_type, "t", "t", project=5)


def test_every_base_class_registers_once_and_category_and_kind_are_apart():
    dictionaries = family_registry(semantics)
    assert all(rows(dictionaries, cls) == [] for cls in (*BASE_CLASSES, Object, *PREDICATES))
    with pytest.raises(ValueError, match="^Type already has a dictionary table$"):
        serialization.register_table(dictionaries, semantics.ConceptOneOf, "again", "again")
    begun = registry((semantics.ConceptTop, "t"))
    serialization.serialize(begun, probe.held(category("(c_top)", base_repository())))
    with pytest.raises(TypeError, match="^fields must be a sequence, not a string$"):
        serialization.register_table(begun, semantics.ConceptOneOf, "one_ofs", "one", fields="objects")
