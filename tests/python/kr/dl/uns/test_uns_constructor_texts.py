"""Text form and syntactic complexity of the Uns constructors, read through `dl_probes.parse_uns`."""

import dl_probes as probe
import pytest
from dl_helpers import (
    BASE_TEXTS,
    blocks_task,
    check_empty_category,
    check_text_and_complexity,
    kinds_task,
    uns_repository,
)
from vurevoz._vurevoz import kr

US = kr.dl.uns.semantics

# (text, category view class, syntactic complexity): each printed exactly as
# its text.
CONSTRUCTORS = [
    ("(b_const true)", US.Boolean, 1),
    ("(b_const false)", US.Boolean, 1),
    ("(n_const 0)", US.Numerical, 1),
    ("(n_const 4294967295)", US.Numerical, 1),
    ("(b_eq (b_const true) (b_not (b_const false)))", US.Boolean, 4),
    ("(b_neq (b_const true) (b_const false))", US.Boolean, 3),
    ("(b_lt (b_const true) (b_const false))", US.Boolean, 3),
    ("(b_le (b_const true) (b_const false))", US.Boolean, 3),
    ("(b_gt (b_const true) (b_const false))", US.Boolean, 3),
    ("(b_ge (b_const true) (b_const false))", US.Boolean, 3),
    ("(n_add (n_const 1) (n_const 2))", US.Numerical, 3),
    ("(n_sub (n_const 1) (n_const 2))", US.Numerical, 3),
    ("(n_mul (n_const 1) (n_const 2))", US.Numerical, 3),
    ("(n_div (n_const 1) (n_const 0))", US.Numerical, 3),
    ("(n_min (n_const 1) (n_add (n_const 2) (n_const 3)))", US.Numerical, 5),
    ("(n_max (n_const 1) (n_const 2))", US.Numerical, 3),
    ("(n_ge (n_const 1) (n_const 2))", US.Boolean, 3),
    ("(n_gt (n_const 1) (n_const 2))", US.Boolean, 3),
    ("(n_le (n_const 1) (n_const 2))", US.Boolean, 3),
    ("(n_neq (n_const 1) (n_const 2))", US.Boolean, 3),
    ("(n_lt (n_count (c_top)) (n_const 3))", US.Boolean, 4),
    ("(b_eq (n_eq (n_const 1) (n_const 2)) (n_eq (n_const 3) (n_const 4)))", US.Boolean, 7),
    ("(b_and (b_const true) (b_const true))", US.Boolean, 3),
    ("(b_or (b_const false) (b_not (n_eq (n_const 1) (n_const 1))))", US.Boolean, 6),
    ('(b_atomic_state "handempty" false)', US.Boolean, 1),
    ('(b_atomic_goal "handempty" true)', US.Boolean, 1),
    ('(b_nonempty (r_atomic_goal "on" true))', US.Boolean, 2),
    ("(b_nonempty (c_not (c_top)))", US.Boolean, 3),
    ('(n_distance (c_atomic_state "clear") (r_atomic_state "on") (c_atomic_state "clear"))', US.Numerical, 4),
    ('(n_count (r_atomic_state "on"))', US.Numerical, 2),
    ("(c_bot)", US.Concept, 1),
    ("(c_top)", US.Concept, 1),
    ("(c_and (c_bot) (c_not (c_top)))", US.Concept, 4),
    ('(c_or (c_atomic_goal "clear" true) (c_atomic_state "holding"))', US.Concept, 3),
    ('(c_all (r_atomic_state "on") (c_bot))', US.Concept, 3),
    ('(c_some (r_atomic_goal "on" false) (c_top))', US.Concept, 3),
    ('(c_at_least 0 (r_atomic_state "on"))', US.Concept, 2),
    ("(c_at_most 4294967295 (r_universal))", US.Concept, 2),
    ('(c_exactly 3 (r_atomic_state "on"))', US.Concept, 2),
    ("(c_at_least 1 (r_universal) (c_top))", US.Concept, 3),
    ("(c_at_most 2 (r_universal) (c_bot))", US.Concept, 3),
    ("(c_exactly 2 (r_universal) (c_not (c_bot)))", US.Concept, 4),
    ('(c_subset (r_universal) (r_atomic_goal "on" true))', US.Concept, 3),
    ("(c_same_as (r_universal) (r_universal))", US.Concept, 3),
    ('(c_fillers (r_atomic_state "on") "a" "c")', US.Concept, 2),
    ('(c_one_of "c" "a" "c")', US.Concept, 1),
    ("(c_one_of)", US.Concept, 1),
    ('(c_nominal "b")', US.Concept, 1),
    ("(r_universal)", US.Role, 1),
    ("(r_and (r_universal) (r_universal))", US.Role, 3),
    ("(r_or (r_universal) (r_complement (r_universal)))", US.Role, 4),
    ('(r_restriction (r_inverse (r_atomic_state "on")) (c_and (c_top) (c_bot)))', US.Role, 6),
    ('(r_transitive_closure (r_inverse (r_atomic_state "on")))', US.Role, 3),
    ("(r_reflexive_transitive_closure (r_composition (r_universal) (r_universal)))", US.Role, 4),
    ("(r_identity (c_top))", US.Role, 2),
]


@pytest.fixture(scope="module")
def repository():
    return uns_repository()


@pytest.fixture(scope="module")
def kinds_repository():
    """An Uns repository over the kinds task, whose symbols the texts of the Base kinds name."""
    return uns_repository(kinds_task().domain)


@pytest.mark.parametrize(
    ("text", "category", "complexity", "domain"),
    [(*row, "blocks") for row in CONSTRUCTORS] + [(text, getattr(US, category), complexity, "kinds") for text, category, complexity in BASE_TEXTS],
)
def test_text_and_complexity(request, text, category, complexity, domain):
    repository = request.getfixturevalue("repository" if domain == "blocks" else "kinds_repository")
    view = probe.parse_uns(text, repository)
    assert type(view) is category
    check_text_and_complexity(view, text, complexity, US)
    assert probe.parse_uns(str(view), repository) == view
    # The view of the kind it holds prints and measures alike.
    kind = probe.held(view)
    assert str(kind) == repr(kind) == text and kind.syntactic_complexity() == complexity and probe.wrap(kind) == view


# The atomic kinds over static, fluent and derived predicates, of the kinds
# fixture: the name selects the predicate kind.
ATOMS = [
    '(c_atomic_state "cell")',
    '(c_atomic_state "visited")',
    '(c_atomic_state "reachable")',
    '(c_atomic_goal "cell" true)',
    '(c_atomic_goal "visited" false)',
    '(c_atomic_goal "reachable" true)',
    '(r_atomic_state "link")',
    '(r_atomic_state "path")',
    '(r_atomic_state "near")',
    '(r_atomic_goal "link" false)',
    '(r_atomic_goal "path" true)',
    '(r_atomic_goal "near" false)',
    '(b_atomic_state "sunny" true)',
    '(b_atomic_state "done" false)',
    '(b_atomic_state "finished" true)',
    '(b_atomic_goal "sunny" false)',
    '(b_atomic_goal "done" true)',
    '(b_atomic_goal "finished" false)',
]


def test_atomic_kinds_of_every_predicate_kind():
    repository = uns_repository(kinds_task().domain)
    views = [probe.parse_uns(text, repository) for text in ATOMS]
    assert [str(view) for view in views] == ATOMS
    assert [view.syntactic_complexity() for view in views] == [1] * len(ATOMS)
    assert [probe.parse_uns(text, repository) for text in ATOMS] == views


@pytest.mark.parametrize(
    ("text", "printed"),
    [
        # Quoted names with every escape the reader knows, and bare names.
        (r'(b_atomic_state "h\x61nd\u0065mpty" true)', '(b_atomic_state "handempty" true)'),
        (r'(c_nominal "\U00000061")', '(c_nominal "a")'),
        ("(c_one_of a b)", '(c_one_of "a" "b")'),
        ("( c_one_of )", "(c_one_of)"),
        ("(c_fillers (r_universal))", "(c_fillers (r_universal))"),
        # Numbers are unsigned decimals; layout is free.
        ("(n_const 007)", "(n_const 7)"),
        ("(b_and\n  (b_const true) ; first\n  (b_const false))", "(b_and (b_const true) (b_const false))"),
        ("(b_atomic_goal handempty true)", '(b_atomic_goal "handempty" true)'),
    ],
)
def test_texts_read_in_every_layout_and_print_back(repository, text, printed):
    view = probe.parse_uns(text, repository)
    assert str(view) == printed
    assert probe.parse_uns(printed, repository) == view


@pytest.mark.parametrize(("prefix", "name"), [("c", "clear"), ("r", "on")])
def test_atomic_states_hide_their_polarity(repository, prefix, name):
    negative = probe.parse_uns(f'({prefix}_atomic_state "{name}" false)', repository)
    positive = probe.parse_uns(f'({prefix}_atomic_state "{name}")', repository)
    assert str(negative) == str(positive) == f'({prefix}_atomic_state "{name}")'
    assert negative != positive
    # Only the kind view tells the two apart.
    assert probe.held(negative).get_polarity() is False and probe.held(positive).get_polarity() is True
    assert str(probe.parse_uns(f'({prefix}_atomic_goal "{name}" false)', repository)).endswith(" false)")


def test_comparisons_of_numericals_are_booleans(repository):
    comparison = probe.parse_uns("(n_eq (n_const 1) (n_const 2))", repository)
    assert type(comparison) is US.Boolean
    assert type(probe.parse_uns("(b_not (n_eq (n_const 1) (n_const 2)))", repository)) is US.Boolean


@pytest.mark.parametrize("category", ["concept", "role", "boolean", "numerical"])
def test_empty_category_record_prints_invalid_but_has_no_complexity(repository, category):
    view = probe.empty_category(repository, category)
    assert type(view) is getattr(US, category.capitalize())
    check_empty_category(view, US)


def test_a_child_counts_once_per_occurrence(repository):
    shared = "(n_add (n_count (c_top)) (n_const 1))"
    view = probe.parse_uns(f"(n_eq {shared} {shared})", repository)
    assert view.syntactic_complexity() == 1 + 2 * probe.parse_uns(shared, repository).syntactic_complexity() == 9


def test_module_function_refuses_what_is_no_uns_view(repository):
    base = probe.parse_base("(c_top)", kr.dl.base.semantics.ConstructorRepositoryFactory().create(blocks_task().domain))
    view = probe.parse_uns("(c_top)", repository)
    for wrong in (base, None, view.get_index(), US.ConceptData(), "(c_top)"):
        with pytest.raises(TypeError):
            US.syntactic_complexity(wrong)
