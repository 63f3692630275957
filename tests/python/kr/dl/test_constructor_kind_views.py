"""The View classes of the constructor kinds of every family, on constructors read or interned through `_dl_probe`."""

import gc

import _dl_probe as probe
import duvur
import pytest

from base_kinds import PREDICATE
from dl_helpers import BASE_TEXTS, view_hash
from kind_tables import KIND_CASES, TABLES

LOOK_UP = "Symbol index not found in local repository."
FAMILY_IDS = [kinds.FAMILY for kinds in TABLES]


def kind_view(kinds, text, repository=None):
    """The kind view of a constructor read from `text` into `repository` (a new one by default)."""
    return probe.held(kinds.parse(text, kinds.repository() if repository is None else repository))


@pytest.fixture(scope="module")
def filled():
    """Per family, a repository with children of every category, declarations of every kind,
    and field values of every kind that name them."""
    tables = {}
    for kinds in TABLES:
        repository = kinds.repository()
        children = {
            "concept": [kinds.parse(text, repository) for text in ("(c_top)", "(c_not (c_bot))", "(c_bot)")],
            "role": [kinds.parse(text, repository) for text in ("(r_universal)", "(r_inverse (r_universal))")],
        }
        atoms = {"static": '"cell"', "fluent": '"visited"', "derived": '"reachable"'}
        predicates = {kind: kind_view(kinds, f"(c_atomic_state {atom})", repository).get_predicate() for kind, atom in atoms.items()}
        objects = kind_view(kinds, '(c_one_of "b" "home" "b")', repository).get_objects()
        tables[kinds.FAMILY] = repository, children, kinds.declarations(repository), predicates, objects
    return tables


def fill(kinds, name, children, declarations, predicates, objects):
    """A Data object of kind `name` whose fields name distinct stored records; and what each getter must return."""
    record, expected, used = getattr(kinds.S, f"{name}Data")(), {}, {"concept": 0, "role": 0}
    for field, kind in kinds.FIELDS[name]:
        if kind == "concept_or_role":
            kind = "role"
        if kind in used:
            child = children[kind][used[kind]]
            used[kind] += 1
            value, expected[field] = kinds.index_class(kind)(child.get_index().value()), child
        elif kind in declarations:
            value, expected[field] = declarations[kind].get_index(), declarations[kind]
        elif kind in PREDICATE:
            value, expected[field] = kinds.index_class(kind)(predicates[kind].get_index()), predicates[kind]
        elif kind == "objects":
            value, expected[field] = [duvur.formalism.ObjectIndex(item.get_index()) for item in objects], objects
        elif kind == "object":
            value, expected[field] = duvur.formalism.ObjectIndex(objects[1].get_index()), objects[1]
        else:
            value = expected[field] = {"polarity": True, "n": 4294967295}[kind]
        setattr(record, field, value)
    return record, expected


@pytest.mark.parametrize(("kinds", "name"), KIND_CASES)
def test_getters_read_the_fields_of_the_stored_record(kinds, name, filled):
    repository, *values = filled[kinds.FAMILY]
    record, expected = fill(kinds, name, *values)
    view = probe.intern(repository, record)
    assert type(view) is getattr(kinds.S, name)
    assert type(view.get_index()) is getattr(kinds.S, f"{name}Index") and view.get_index() != record.index
    assert hash(view) == view_hash(view.get_index().value(), repository.get_index())
    for field, kind in kinds.FIELDS[name]:
        getter = getattr(view, kinds.getter(field, kind))
        value = getter()
        if kind in ("polarity", "n"):
            assert value == expected[field] and type(value) is type(expected[field])
        elif kind == "objects":
            assert [item.get_name() for item in value] == ["b", "home", "b"]
            assert all(type(item) is duvur.formalism.Object for item in value)
        else:
            result_class = kinds.S.Role if kind == "concept_or_role" else kinds.view_class(kind)
            assert type(value) is result_class and value == expected[field] and str(value) == str(expected[field])
            assert value is not getter() and value == getter()
    category = probe.wrap(view)
    assert str(category) == str(view) == repr(view) and probe.held(category) == view


@pytest.mark.parametrize("kinds", TABLES, ids=FAMILY_IDS)
@pytest.mark.parametrize(("text", "category", "complexity"), BASE_TEXTS)
def test_every_base_kind_prints_its_text_and_counts_its_complexity(kinds, text, category, complexity):
    view = kind_view(kinds, text)
    assert type(view).__name__.startswith(category) and type(view).__module__ == kinds.S.__name__
    assert str(view) == repr(view) == text and view.syntactic_complexity() == complexity


@pytest.mark.parametrize("kinds", TABLES, ids=FAMILY_IDS)
def test_child_getters_return_category_views_that_keep_their_parent_alive(kinds):
    view = kind_view(kinds, "(c_and (c_top) (c_not (c_bot)))")
    first, second = view.get_lhs(), view.get_lhs()
    assert type(first) is kinds.S.Concept and str(first) == "(c_top)" and first.syntactic_complexity() == 1
    assert first == second and first is not second and hash(first) == hash(second)
    rhs = view.get_rhs()
    del view
    gc.collect()
    assert str(first) == "(c_top)" and type(rhs) is kinds.S.Concept and str(probe.held(rhs).get_arg()) == "(c_bot)"


@pytest.mark.parametrize("kinds", TABLES, ids=FAMILY_IDS)
def test_predicate_and_object_getters_return_planning_views_that_keep_their_view_alive(kinds):
    predicate = kind_view(kinds, '(b_atomic_goal "finished" false)').get_predicate()
    objects = kind_view(kinds, '(c_fillers (r_universal) "a" "home")').get_objects()
    element = kind_view(kinds, '(c_one_of "b" "a")').get_objects()[1]
    nominal = kind_view(kinds, '(c_nominal "home")')
    gc.collect()
    assert type(predicate) is duvur.formalism.DerivedPredicate and predicate.get_name() == "finished"
    assert [item.get_name() for item in objects] == ["a", "home"] and element.get_name() == "a"
    assert nominal.get_object().get_name() == "home" and nominal.get_object() == nominal.get_object()
    view = kind_view(kinds, '(c_one_of "b" "a")')
    assert view.get_objects() == view.get_objects() and view.get_objects() is not view.get_objects()


@pytest.mark.parametrize("kinds", TABLES, ids=FAMILY_IDS)
@pytest.mark.parametrize(
    ("text", "complexity"),
    [
        ("(r_universal)", 1),
        ('(r_atomic_goal "path" false)', 1),
        ('(r_transitive_closure (r_atomic_state "link"))', 2),
        ("(r_and (r_universal) (r_universal))", 3),
        ('(r_restriction (r_atomic_state "link") (c_top))', 3),
        ("(r_restriction (r_and (r_universal) (r_universal)) (c_not (c_top)))", 6),
        ("(r_identity (c_bot))", 2),
        ('(c_one_of "a" "b")', 1),
        ("(c_exactly 5 (r_universal) (c_top))", 3),
        ("(c_at_least 4294967295 (r_inverse (r_universal)))", 3),
    ],
)
def test_kind_complexities(kinds, text, complexity):
    assert kind_view(kinds, text).syntactic_complexity() == complexity


@pytest.mark.parametrize("kinds", TABLES, ids=FAMILY_IDS)
@pytest.mark.parametrize(("name", "keyword"), [("BooleanNonempty", "b_nonempty"), ("NumericalCount", "n_count")])
def test_an_argument_that_holds_nothing(kinds, name, keyword):
    repository = kinds.repository()
    view = probe.intern(repository, getattr(kinds.S, f"{name}Data")())
    assert str(view) == f"({keyword} <invalid>)" and view.get_arg() is None
    with pytest.raises(RuntimeError, match="variant::apply: no value"):
        view.syntactic_complexity()


@pytest.mark.parametrize("kinds", TABLES, ids=FAMILY_IDS)
def test_children_that_hold_nothing_print_as_invalid(kinds):
    repository = kinds.repository()
    empty = probe.empty_category(repository, "concept")
    negation = kinds.S.ConceptNegationData()
    negation.arg = empty.get_index()
    view = probe.intern(repository, negation)
    assert str(view) == "(c_not <invalid>)" and str(view.get_arg()) == "<invalid>"
    intersection = kinds.S.ConceptIntersectionData()
    intersection.lhs = empty.get_index()
    intersection.rhs = kinds.parse("(c_top)", repository).get_index()
    view = probe.intern(repository, intersection)
    assert str(view) == "(c_and <invalid> (c_top))" and str(view.get_rhs()) == "(c_top)"
    with pytest.raises(RuntimeError, match="variant::apply: no value"):
        view.syntactic_complexity()


@pytest.mark.parametrize(("kinds", "name"), KIND_CASES)
def test_a_view_without_record_answers_only_what_needs_no_record(kinds, name):
    repository = kinds.repository()
    view = probe.intern(repository, getattr(kinds.S, f"{name}Data")())
    repository.clear()
    assert view.get_index().value() == 0 and view == view and not view < view
    assert hash(view) == view_hash(0, repository.get_index())
    if name in kinds.LEAVES:
        assert view.syntactic_complexity() == 1
    else:
        with pytest.raises(IndexError, match=LOOK_UP):
            view.syntactic_complexity()
    # Kinds without fields print without their record where the family says so.
    if name in kinds.TEXT_WITHOUT_RECORD:
        assert str(view) == repr(view)
    elif kinds.FIELDS[name]:
        with pytest.raises(IndexError, match=LOOK_UP):
            str(view)
    for field, kind in kinds.FIELDS[name]:
        with pytest.raises(IndexError, match=LOOK_UP):
            getattr(view, kinds.getter(field, kind))()


@pytest.mark.parametrize("kinds", TABLES, ids=FAMILY_IDS)
def test_views_of_two_kinds_never_compare(kinds):
    repository = kinds.repository()
    bot, top = kind_view(kinds, "(c_bot)", repository), kind_view(kinds, "(c_top)", repository)
    assert bot.get_index().value() == top.get_index().value() == 0
    assert (bot == top) is False and bot != top and hash(bot) == hash(top)
    with pytest.raises(TypeError):
        bot < top


@pytest.mark.parametrize("kinds", TABLES, ids=FAMILY_IDS)
def test_views_order_by_index_then_repository(kinds):
    first, second = kinds.repository(), kinds.repository()
    assert first.get_index() < second.get_index()
    first_0, first_1 = kind_view(kinds, "(c_not (c_top))", first), kind_view(kinds, "(c_not (c_bot))", first)
    second_0 = kind_view(kinds, "(c_not (c_bot))", second)
    assert first_1.get_index().value() == 1 and second_0.get_index().value() == 0
    assert first_0 < second_0 < first_1 and first_0 != second_0 and first_0 <= first_0
    assert probe.intern(first, kinds.S.ConceptNegationData()) > first_1
    assert kind_view(kinds, "(c_not (c_top))", first) == first_0


@pytest.mark.parametrize("kinds", TABLES, ids=FAMILY_IDS)
def test_probes_refuse_records_that_name_records_the_repository_does_not_hold(kinds):
    repository = kinds.repository()
    record = kinds.S.ConceptNegationData()
    record.arg = kinds.index_class("concept")(0)
    with pytest.raises(ValueError):
        probe.intern(repository, record)
    nonempty = kinds.S.BooleanNonemptyData()
    nonempty.arg = kinds.index_class("role")(0)
    with pytest.raises(ValueError):
        probe.intern(repository, nonempty)
    top = probe.intern(repository, kinds.S.ConceptTopData())
    assert record.index.is_max() and top.get_index().value() == 0
    repository.clear()
    with pytest.raises(ValueError):
        probe.wrap(top)
    assert probe.held(probe.empty_category(repository, "role")) is None
