"""The View classes of `kr.dl.base.grammar` and `kr.dl.base.cnf_grammar`, reached through the
rules of a fixture grammar that uses every kind once (`_grammar_probe`)."""

import gc

import _grammar_probe as probe
import duvur
import pytest
from dl_helpers import grammar_repository, kinds_task, view_hash
from dl_kinds import BASE, PREDICATE
from grammar_kinds import CATEGORIES, G, N, child_suffix, over_modules
from vurevoz._vurevoz import kr

LOOK_UP = "^Symbol index not found in local repository.$"

# One alternative per kind; children are non-terminals or nested constructors.
FIXTURE = """(
 (c (c_bot or c_top or c_atomic_state "cell" or c_atomic_state "visited" or c_atomic_state "reachable"
     or c_atomic_goal "cell" true or c_atomic_goal "visited" false or c_atomic_goal "reachable" true
     or c_and c (c_top) or c_or c c or c_not c or c_all r c or c_some r c
     or c_at_least 1 r or c_at_most 2 r or c_exactly 3 r or c_at_least 1 r c or c_at_most 2 r c or c_exactly 3 r c
     or c_subset r r or c_same_as r r or c_fillers r "home" or c_one_of "home" or c_nominal "home" or my_concept))
 (my_concept (c_top))
 (r (r_universal or r_atomic_state "link" or r_atomic_state "path" or r_atomic_state "near"
     or r_atomic_goal "link" true or r_atomic_goal "path" false or r_atomic_goal "near" true
     or r_and r r or r_or r r or r_complement r or r_inverse r or r_composition r r
     or r_transitive_closure r or r_reflexive_transitive_closure r or r_restriction r c or r_identity c))
 (b (b_atomic_state "sunny" true or b_atomic_state "done" false or b_atomic_state "finished" true
     or b_atomic_goal "sunny" false or b_atomic_goal "done" true or b_atomic_goal "finished" false or b_nonempty r))
 (n (n_count c or n_distance c r c))
)"""


class Setting:
    """A feature grammar of the fixture, its translation, and their repositories."""

    def __init__(self, text=FIXTURE):
        planning_domain = kinds_task().domain
        self.grammar_repository, domain = grammar_repository(planning_domain)
        self.cnf_repository = N.ConstructorRepositoryFactory().create(planning_domain)
        self.grammar = kr.dl.base.parse_grammar(text, domain, self.grammar_repository)
        self.cnf = N.translate(self.grammar, self.cnf_repository)

    def repository(self, module):
        return self.grammar_repository if module is G else self.cnf_repository

    def kind_views(self, module):
        """Every kind view that a rule's alternatives name, by class name."""
        views = {}
        if module is G:
            for _, _, alternatives in probe.grammar_rules(self.grammar):
                for alternative in alternatives:
                    handle = alternative.get_variant()
                    if type(handle).__name__ in CATEGORIES:
                        views.setdefault(type(handle.get_variant()).__name__, handle.get_variant())
        else:
            for shape, _, _, rhs in probe.cnf_rules(self.cnf):
                if shape == "derivation":
                    views.setdefault(type(rhs.get_variant()).__name__, rhs.get_variant())
        return views


@pytest.fixture
def setting():
    return Setting()


@over_modules
def test_every_kind_view_is_reached_with_its_text(module, setting):
    views = setting.kind_views(module)
    assert sorted(views) == sorted(BASE.names)
    for name, view in views.items():
        assert type(view) is getattr(module, name) and type(view.get_index()) is getattr(module, f"{name}Index")
        assert str(view) == repr(view) and str(view).startswith("(")
        assert hash(view) == view_hash(view.get_index().value(), setting.repository(module).get_index())
        with pytest.raises(TypeError):
            type(view)()
    assert str(views["ConceptIntersection"]) == "(c_and c (c_top))"
    assert str(views["ConceptOneOf"]) == '(c_one_of "home")' and str(views["BooleanNonempty"]) == "(b_nonempty r)"


@over_modules
def test_child_getters_give_the_family_children_and_keep_their_parent_alive(module, setting):
    child_classes = {kind: getattr(module, kind.capitalize() + child_suffix(module)) for kind in ("concept", "role")}
    for name, view in setting.kind_views(module).items():
        for field, kind in BASE.fields[name]:
            value = getattr(view, f"get_{field}")()
            if kind in child_classes:
                assert type(value) is child_classes[kind]
            elif kind == "concept_or_role":
                assert type(value) in child_classes.values()
            elif kind in PREDICATE:
                assert type(value) is getattr(duvur.formalism, PREDICATE[kind]) and value.get_name()
    intersection = setting.kind_views(module)["ConceptIntersection"]
    lhs, rhs = intersection.get_lhs(), intersection.get_rhs()
    del intersection, setting
    gc.collect()
    # A nested constructor: the feature grammar's handle prints the constructor,
    # the normal form's non-terminal its name, which is the same text.
    assert str(lhs) == "c" and str(rhs) == "(c_top)"


@over_modules
@pytest.mark.parametrize("name", ["ConceptOneOf", "ConceptRoleFillers"])
def test_objects_outlive_the_list_view_grammar_and_repositories(module, name):
    setting = Setting()
    objects = setting.kind_views(module)[name].get_objects()
    first = objects[0]
    del setting, objects
    gc.collect()
    assert first.get_name() == "home" and type(first) is duvur.formalism.Object


def test_constructor_or_non_terminal_views(setting):
    rules = probe.grammar_rules(setting.grammar)
    assert [(category, str(name)) for category, name, _ in rules] == [
        ("concept", "c"),
        ("concept", "my_concept"),
        ("role", "r"),
        ("boolean", "b"),
        ("numerical", "n"),
    ]
    alternatives = rules[0][2]
    assert all(type(item) is G.ConceptConstructorOrNonTerminal for item in alternatives)
    named, constructor = alternatives[-1], alternatives[0]
    assert str(named) == repr(named) == "my_concept" and type(named.get_variant()) is G.ConceptNonTerminal
    assert named.get_variant().get_name() == str(named.get_variant()) == repr(named.get_variant()) == "my_concept"
    assert str(constructor) == "(c_bot)" and type(constructor.get_variant()) is G.Concept
    assert str(constructor.get_variant()) == "(c_bot)" and type(constructor.get_variant().get_variant()) is G.ConceptBot
    assert type(rules[2][1]) is G.RoleNonTerminal and type(rules[2][2][0].get_index()) is G.RoleConstructorOrNonTerminalIndex


def test_normal_form_rules_and_their_views(setting):
    rules = probe.cnf_rules(setting.cnf)
    shapes = {(shape, category, type(lhs).__name__, type(rhs).__name__) for shape, category, lhs, rhs in rules}
    assert ("substitution", "concept", "ConceptNonTerminal", "ConceptNonTerminal") in shapes
    assert {("derivation", category.lower(), f"{category}NonTerminal", category) for category in CATEGORIES} <= shapes
    nested = [lhs for shape, _, lhs, _ in rules if shape == "derivation" and str(lhs) == "(c_top)"]
    assert len(nested) == 1 and nested[0].get_name() == repr(nested[0]) == "(c_top)"
    # `get_variant` picks the view class by the kind's position in its category.
    kinds = {type(rhs.get_variant()).__name__ for shape, _, _, rhs in rules if shape == "derivation"}
    for name, position in (("RoleIntersection", 7), ("RoleIdentity", 15), ("BooleanNonempty", 6), ("ConceptNominal", 23)):
        assert name in kinds and [kind for kind in BASE.names if kind.startswith(name[:4])].index(name) == position


def test_an_empty_normal_form_category_record():
    repository = Setting("()").cnf_repository
    for category in CATEGORIES:
        handle = probe.empty_cnf_category(repository, category.lower())
        assert type(handle) is getattr(N, category) and handle.get_variant() is None
        for text in (str, repr):
            with pytest.raises(RuntimeError, match="^variant::apply: no value$"):
                text(handle)


@over_modules
def test_views_of_two_repositories_and_after_clear(module):
    first, second = Setting(), Setting()
    a = first.kind_views(module)["ConceptNegation"]
    b = second.kind_views(module)["ConceptNegation"]
    assert a.get_index() == b.get_index() and a != b
    identities = first.repository(module).get_index(), second.repository(module).get_index()
    assert (a < b) == (identities[0] < identities[1])
    index, hashed, child = a.get_index(), hash(a), a.get_arg()
    first.repository(module).clear()
    assert a.get_index() == index and a == a and hash(a) == hashed
    child_read = child.get_variant if module is G else child.get_name
    for read in (a.get_arg, lambda: str(a), lambda: str(child), child_read):
        with pytest.raises(IndexError, match=LOOK_UP):
            read()
