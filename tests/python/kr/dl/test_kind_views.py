"""The View classes of the kinds of every family, on constructors read or interned through `dl_probes`."""

import functools
import gc
import sys

import dl_probes as probe
import duvur
import pytest
from dl_helpers import BASE_TEXTS, declare, view_hash
from dl_kinds import FAMILIES, PREDICATE, getter, kind_rows, kinds
from stale_views import CLEARED, NOT_FOUND

LOOK_UP = "Symbol index not found in local repository."

# Stored children of each category, distinct within a category.
CHILD_TEXTS = {
    "concept": ["(c_top)", "(c_not (c_bot))", "(c_bot)"],
    "role": ["(r_universal)", "(r_inverse (r_universal))"],
    "boolean": ["(b_const true)", "(b_not (b_const false))"],
    "numerical": ["(n_const 3)", "(n_add (n_const 1) (n_const 2))"],
}


def families_with(name):
    return [family for family in FAMILIES if name in family.fields]


class Filled:
    """A repository of `family` with children of every category, and the
    planning views and declarations that predicate, object and reference
    fields name."""

    def __init__(self, family):
        self.family = family
        self.repository = family.repository()

    @functools.cache
    def children(self, category):
        return [self.family.parse(text, self.repository) for text in CHILD_TEXTS[category]]

    @functools.cache
    def predicate(self, kind):
        atom = {"static": '"sunny"', "fluent": '"done"', "derived": '"finished"'}[kind]
        return self.family.kind_view(f"(b_atomic_state {atom} true)", self.repository).get_predicate()

    @functools.cache
    def declaration(self, kind):
        return declare(self.repository, kind, kind.lower())

    @functools.cached_property
    def objects(self):
        return self.family.kind_view('(c_one_of "b" "home" "b")', self.repository).get_objects()

    def fill(self, name):
        """A Data object of kind `name` whose fields name distinct stored
        records; and what each getter must return."""
        family = self.family
        record, expected, used = getattr(family.semantics, f"{name}Data")(), {}, {}
        for field, kind in family.fields[name]:
            if kind == "concept_or_role":
                kind = "role"
            if kind in CHILD_TEXTS:
                child = self.children(kind)[used.setdefault(kind, 0)]
                used[kind] += 1
                value, expected[field] = family.index_class(kind)(child.get_index().value()), child
            elif kind in family.declarations:
                expected[field] = self.declaration(kind)
                value = expected[field].get_index()
            elif kind in PREDICATE:
                expected[field] = self.predicate(kind)
                value = family.index_class(kind)(expected[field].get_index())
            elif kind == "objects":
                expected[field] = self.objects
                value = [duvur.formalism.ObjectIndex(item.get_index()) for item in self.objects]
            elif kind == "object":
                value, expected[field] = duvur.formalism.ObjectIndex(self.objects[1].get_index()), self.objects[1]
            else:
                value = expected[field] = {"polarity": True, "truth": True, "n": 4294967295, "number": 4294967295}[kind]
            setattr(record, field, value)
        return record, expected


@pytest.fixture(scope="module")
def filled():
    return functools.cache(Filled)


@pytest.mark.parametrize(("family", "name"), kinds())
def test_getters_read_the_fields_of_the_stored_record(family, name, filled):
    store = filled(family)
    record, expected = store.fill(name)
    view = probe.intern(store.repository, record)
    assert type(view) is getattr(family.semantics, name)
    assert type(view.get_index()) is getattr(family.semantics, f"{name}Index") and view.get_index() != record.index
    assert hash(view) == view_hash(view.get_index().value(), store.repository.get_index())
    for field, kind in family.fields[name]:
        read = getattr(view, getter(field, kind))()
        if kind in ("polarity", "truth", "n", "number"):
            assert read == expected[field] and type(read) is type(expected[field])
        elif kind == "objects":
            assert [item.get_name() for item in read] == ["b", "home", "b"]
            assert all(type(item) is duvur.formalism.Object for item in read)
        else:
            result_class = family.view_class("role" if kind == "concept_or_role" else kind)
            assert type(read) is result_class and read == expected[field] and str(read) == str(expected[field])
            again = getattr(view, getter(field, kind))()
            assert again is not read and again == read
    category = probe.wrap(view)
    assert str(category) == str(view) == repr(view) and probe.held(category) == view


@pytest.mark.parametrize("family", FAMILIES, ids=str)
@pytest.mark.parametrize(("text", "category", "complexity"), BASE_TEXTS)
def test_every_base_kind_prints_its_text_and_counts_its_complexity(family, text, category, complexity):
    view = family.parse(text, family.repository())
    kind = probe.held(view)
    assert type(kind).__name__.startswith(category) and type(kind).__module__ == family.semantics.__name__
    assert str(kind) == repr(kind) == text and kind.syntactic_complexity() == complexity and probe.wrap(kind) == view


# (kind, its text, its lhs's text, the text of its rhs's argument)
PARENTS = [
    ("ConceptIntersection", "(c_and (c_top) (c_not (c_bot)))", "(c_top)", "(c_bot)"),
    ("BooleanEq", "(b_eq (b_const true) (b_not (b_const false)))", "(b_const true)", "(b_const false)"),
]


@pytest.mark.parametrize(("family", "name", "text", "lhs", "rhs_arg"), kind_rows(PARENTS))
def test_child_getters_return_category_views_that_keep_their_parent_alive(family, name, text, lhs, rhs_arg):
    view = family.kind_view(text)
    assert type(view) is getattr(family.semantics, name)
    category = type(family.parse(text, family.repository()))
    first, second = view.get_lhs(), view.get_lhs()
    assert type(first) is category and str(first) == lhs and first.syntactic_complexity() == 1
    assert first == second and first is not second and hash(first) == hash(second)
    rhs = view.get_rhs()
    del view
    gc.collect()
    assert str(first) == lhs and type(rhs) is category and str(probe.held(rhs).get_arg()) == rhs_arg


@pytest.mark.parametrize("family", families_with("RoleIntersection"), ids=str)
def test_a_child_named_twice_gives_equal_views(family):
    view = family.kind_view("(r_and (r_universal) (r_universal))")
    assert type(view) is family.semantics.RoleIntersection
    assert str(view) == "(r_and (r_universal) (r_universal))" and view.syntactic_complexity() == 3
    assert view.get_lhs() == view.get_rhs() and view.get_lhs() is not view.get_lhs()


@pytest.mark.parametrize("family", FAMILIES, ids=str)
def test_predicate_getters_return_planning_views_that_keep_their_view_alive(family):
    view = family.kind_view('(b_atomic_goal "finished" false)')
    references = sys.getrefcount(view)
    predicate = view.get_predicate()
    assert sys.getrefcount(view) == references + 1
    del view
    gc.collect()
    assert type(predicate) is duvur.formalism.DerivedPredicate and predicate.get_name() == "finished"


@pytest.mark.parametrize("family", families_with("ConceptOneOf"), ids=str)
def test_object_getters_return_planning_views_that_keep_their_view_alive(family):
    objects = family.kind_view('(c_fillers (r_universal) "a" "home")').get_objects()
    element = family.kind_view('(c_one_of "b" "a")').get_objects()[1]
    nominal = family.kind_view('(c_nominal "home")')
    gc.collect()
    assert [item.get_name() for item in objects] == ["a", "home"] and element.get_name() == "a"
    assert type(nominal.get_object()) is duvur.formalism.Object
    assert nominal.get_object().get_name() == "home" and nominal.get_object() == nominal.get_object()
    view = family.kind_view('(c_one_of "b" "a")')
    assert view.get_objects() == view.get_objects() and view.get_objects() is not view.get_objects()


# (kind, a field naming a symbol, value kind, the getter that resolves it): no
# layer holds the symbol 4294967295.
UNHELD_SYMBOLS = [
    ("ConceptAtomicStateFluent", "predicate", "fluent", "get_predicate"),
    ("RoleAtomicGoalDerived", "predicate", "derived", "get_predicate"),
    ("BooleanAtomicStateStatic", "predicate", "static", "get_predicate"),
    ("ConceptNominal", "object", "object", "get_object"),
    ("ConceptOneOf", "objects", "objects", "get_objects"),
    ("ConceptRoleFillers", "objects", "objects", "get_objects"),
]


@pytest.mark.parametrize(("family", "name", "field", "kind", "getter_name"), kind_rows(UNHELD_SYMBOLS))
def test_symbols_that_no_layer_holds_fail_their_getter_and_the_text(family, name, field, kind, getter_name):
    repository = family.repository()
    record = getattr(family.semantics, f"{name}Data")()
    if kind == "objects":
        # A held object first: the list fails at its second element.
        held = family.kind_view('(c_one_of "b")', repository).get_objects()[0].get_index()
        record.objects = [duvur.formalism.ObjectIndex(held), duvur.formalism.ObjectIndex(4294967295)]
    if "role" in dict(family.fields[name]):
        record.role = family.index_class("role")(family.parse("(r_universal)", repository).get_index().value())
    view = probe.intern(repository, record)
    for call in (getattr(view, getter_name), view.__str__, view.__repr__):
        with pytest.raises(IndexError, match="^Symbol index not found in any repository layer.$"):
            call()
    if kind in PREDICATE:
        assert view.get_polarity() is False
    assert view == view and not view < view and view.get_index() == view.get_index()
    assert hash(view) == view_hash(view.get_index().value(), repository.get_index())


@pytest.mark.parametrize("family", families_with("RoleIdentity"), ids=str)
@pytest.mark.parametrize(
    ("text", "complexity"),
    [
        ("(r_universal)", 1),
        ('(r_atomic_goal "path" false)', 1),
        ('(r_transitive_closure (r_atomic_state "link"))', 2),
        ('(r_transitive_closure (r_inverse (r_atomic_state "link")))', 3),
        ('(r_restriction (r_atomic_state "link") (c_top))', 3),
        ("(r_restriction (r_inverse (r_universal)) (c_and (c_top) (c_bot)))", 6),
        ("(r_restriction (r_and (r_universal) (r_universal)) (c_not (c_top)))", 6),
        ("(r_identity (c_bot))", 2),
        ("(c_and (c_bot) (c_not (c_top)))", 4),
        ('(c_one_of "a" "b")', 1),
        ("(c_exactly 5 (r_universal) (c_top))", 3),
        ("(c_at_least 4294967295 (r_inverse (r_universal)))", 3),
    ],
)
def test_complexities_count_every_child(family, text, complexity):
    assert family.kind_view(text).syntactic_complexity() == complexity


@pytest.mark.parametrize(("family", "name"), kinds({"BooleanNonempty", "NumericalCount"}))
def test_an_argument_that_holds_nothing(family, name):
    keyword = {"BooleanNonempty": "b_nonempty", "NumericalCount": "n_count"}[name]
    view = probe.intern(family.repository(), getattr(family.semantics, f"{name}Data")())
    assert str(view) == f"({keyword} <invalid>)" and view.get_arg() is None
    with pytest.raises(RuntimeError, match="^variant::apply: no value$"):
        view.syntactic_complexity()


# (kind, the category of its `arg`, its keyword)
NEGATIONS = [("ConceptNegation", "concept", "c_not"), ("BooleanNot", "boolean", "b_not")]


@pytest.mark.parametrize(("family", "name", "category", "keyword"), kind_rows(NEGATIONS))
def test_children_that_hold_nothing_print_as_invalid(family, name, category, keyword):
    repository = family.repository()
    empty = probe.empty_category(repository, category)
    record = getattr(family.semantics, f"{name}Data")()
    record.arg = empty.get_index()
    view = probe.intern(repository, record)
    assert str(view) == f"({keyword} <invalid>)" and str(view.get_arg()) == "<invalid>"
    with pytest.raises(RuntimeError, match="^variant::apply: no value$"):
        view.syntactic_complexity()


@pytest.mark.parametrize("family", FAMILIES, ids=str)
def test_a_child_that_holds_nothing_beside_a_held_one(family):
    repository = family.repository()
    record = family.semantics.ConceptIntersectionData()
    record.lhs = probe.empty_category(repository, "concept").get_index()
    record.rhs = family.parse("(c_top)", repository).get_index()
    view = probe.intern(repository, record)
    assert str(view) == "(c_and <invalid> (c_top))" and str(view.get_rhs()) == "(c_top)"
    with pytest.raises(RuntimeError, match="^variant::apply: no value$"):
        view.syntactic_complexity()


@pytest.mark.parametrize(("family", "name"), kinds())
def test_a_view_without_record_answers_only_what_needs_no_record(family, name):
    repository = family.repository()
    view = probe.intern(repository, getattr(family.semantics, f"{name}Data")())
    other = probe.intern(repository, getattr(family.semantics, f"{name}Data")())
    repository.clear()
    assert view.get_index().value() == 0 and view == view == other and not view < view
    assert hash(view) == view_hash(0, repository.get_index())
    if name in family.leaves:
        assert view.syntactic_complexity() == 1
    else:
        with pytest.raises(IndexError, match=LOOK_UP):
            view.syntactic_complexity()
    if name in family.text_without_record:
        assert str(view) == repr(view) == family.text_without_record[name]
    else:
        with pytest.raises(IndexError, match=LOOK_UP):
            str(view)
    for field, kind in family.fields[name]:
        with pytest.raises(IndexError, match=LOOK_UP):
            getattr(view, getter(field, kind))()


# Two kinds whose first records have one index: (kind, text, other kind, other text)
TWO_KINDS = [
    ("ConceptBot", "(c_bot)", "ConceptTop", "(c_top)"),
    ("BooleanAtomicStateStatic", "(b_atomic_state sunny true)", "BooleanAtomicGoalStatic", "(b_atomic_goal sunny false)"),
    ("BooleanEq", "(b_eq (b_const true) (b_const true))", "BooleanNeq", "(b_neq (b_const true) (b_const true))"),
]


@pytest.mark.parametrize(("family", "name", "text", "other_name", "other_text"), kind_rows(TWO_KINDS))
def test_views_of_two_kinds_never_compare(family, name, text, other_name, other_text):
    repository = family.repository()
    view, other = family.kind_view(text, repository), family.kind_view(other_text, repository)
    assert type(view).__name__ == name and type(other).__name__ == other_name
    assert view.get_index().value() == other.get_index().value() == 0
    assert (view == other) is False and view != other and hash(view) == hash(other)
    for wrong in (other, 0, view.get_index()):
        with pytest.raises(TypeError):
            view < wrong


@pytest.mark.parametrize("family", FAMILIES, ids=str)
@pytest.mark.parametrize(("name", "keyword"), [("BooleanNonempty", "b_nonempty"), ("ConceptNegation", "c_not")])
def test_views_order_by_index_then_repository(family, name, keyword):
    first, second = family.repository(), family.repository()
    assert first.get_index() < second.get_index()
    top, bot = f"({keyword} (c_top))", f"({keyword} (c_bot))"
    first_0, first_1 = family.kind_view(top, first), family.kind_view(bot, first)
    second_0 = family.kind_view(bot, second)
    assert first_1.get_index().value() == 1 and second_0.get_index().value() == 0
    assert first_0 < second_0 < first_1 and first_0 != second_0 and first_0 <= first_0
    assert probe.intern(first, getattr(family.semantics, f"{name}Data")()) > first_1
    assert family.kind_view(top, first) == first_0


# A field of a kind that names a child: (kind, field, category of the child)
CHILD_FIELDS = [
    ("ConceptNegation", "arg", "concept"),
    ("BooleanNonempty", "arg", "role"),
    ("NumericalDistance", "mid", "role"),
    ("BooleanNot", "arg", "boolean"),
    ("NumericalEq", "rhs", "numerical"),
    ("NumericalAdd", "lhs", "numerical"),
]


@pytest.mark.parametrize(("family", "name", "field", "category"), kind_rows(CHILD_FIELDS))
def test_probes_intern_only_records_whose_children_exist(family, name, field, category):
    repository = family.repository()
    record = getattr(family.semantics, f"{name}Data")()
    setattr(record, field, family.index_class(category)(0))
    with pytest.raises(ValueError):
        probe.intern(repository, record)
    child = probe.empty_category(repository, category)
    assert child.get_index().value() == 0
    assert type(probe.intern(repository, record)) is getattr(family.semantics, name)
    setattr(record, field, family.index_class(category).max())
    assert probe.intern(repository, record).get_index().value() == 1 and record.index.is_max()


@pytest.mark.parametrize(("family", "name", "field", "category"), kind_rows(CHILD_FIELDS))
def test_getters_hand_out_children_unchecked(family, name, field, category):
    repository = family.repository()
    record = getattr(family.semantics, f"{name}Data")()
    setattr(record, field, family.index_class(category).max())
    child = getattr(probe.intern(repository, record), getter(field, category))()
    assert type(child) is family.view_class(category) and child.get_index().is_max()
    assert child == child and hash(child) == view_hash(4294967295, repository.get_index())
    for call in (child.__str__, child.syntactic_complexity):
        with pytest.raises(IndexError, match=LOOK_UP):
            call()


@pytest.mark.parametrize("family", FAMILIES, ids=str)
def test_record_probes_refuse_a_kind_view_without_record(family):
    repository = family.repository()
    atom = probe.intern(repository, family.semantics.BooleanAtomicGoalFluentData())
    assert type(probe.wrap(atom)) is family.semantics.Boolean and probe.held(probe.wrap(atom)) == atom
    repository.clear()
    with pytest.raises(IndexError, match=NOT_FOUND):
        probe.wrap(atom)
    assert probe.held(probe.empty_category(repository, "role")) is None
    # Nor does a probe take the kind view for the record made at its index after the clear.
    probe.intern(repository, family.semantics.BooleanAtomicGoalFluentData())
    with pytest.raises(IndexError, match=CLEARED):
        probe.wrap(atom)
