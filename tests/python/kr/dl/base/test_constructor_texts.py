"""Text form and syntactic complexity of the Base constructors, read through `_dl_probe`."""

import _dl_probe as probe
import pytest

from dl_helpers import base_repository, check_text_and_complexity
from vurevoz._vurevoz import kr

S = kr.dl.base.semantics

# (text, category view class, syntactic complexity): every Base kind, each
# printed exactly as its text.
CONSTRUCTORS = [
    ("(c_bot)", S.Concept, 1),
    ("(c_top)", S.Concept, 1),
    ('(c_atomic_state "cell")', S.Concept, 1),
    ('(c_atomic_state "visited")', S.Concept, 1),
    ('(c_atomic_state "reachable")', S.Concept, 1),
    ('(c_atomic_goal "cell" true)', S.Concept, 1),
    ('(c_atomic_goal "visited" false)', S.Concept, 1),
    ('(c_atomic_goal "reachable" true)', S.Concept, 1),
    ("(c_and (c_top) (c_at_least 2 (r_universal)))", S.Concept, 4),
    ("(c_and (c_top) (c_not (c_bot)))", S.Concept, 4),
    ("(c_and (c_top) (c_top))", S.Concept, 3),
    ("(c_or (c_bot) (c_top))", S.Concept, 3),
    ("(c_not (c_top))", S.Concept, 2),
    ("(c_all (r_universal) (c_top))", S.Concept, 3),
    ('(c_some (r_atomic_state "link") (c_atomic_state "cell"))', S.Concept, 3),
    ("(c_at_least 0 (r_universal))", S.Concept, 2),
    ("(c_at_most 3 (r_inverse (r_universal)))", S.Concept, 3),
    ("(c_exactly 4294967295 (r_universal))", S.Concept, 2),
    ("(c_at_least 1 (r_universal) (c_top))", S.Concept, 3),
    ("(c_at_most 2 (r_universal) (c_bot))", S.Concept, 3),
    ("(c_exactly 3 (r_universal) (c_not (c_bot)))", S.Concept, 4),
    ('(c_subset (r_universal) (r_atomic_state "path"))', S.Concept, 3),
    ("(c_same_as (r_universal) (r_universal))", S.Concept, 3),
    ('(c_fillers (r_universal) "a" "home" "a")', S.Concept, 2),
    ("(c_fillers (r_universal))", S.Concept, 2),
    ('(c_one_of "b" "a")', S.Concept, 1),
    ("(c_one_of)", S.Concept, 1),
    ('(c_nominal "home")', S.Concept, 1),
    ("(r_universal)", S.Role, 1),
    ('(r_atomic_state "link")', S.Role, 1),
    ('(r_atomic_state "path")', S.Role, 1),
    ('(r_atomic_state "near")', S.Role, 1),
    ('(r_atomic_goal "link" true)', S.Role, 1),
    ('(r_atomic_goal "path" false)', S.Role, 1),
    ('(r_atomic_goal "near" true)', S.Role, 1),
    ("(r_and (r_universal) (r_universal))", S.Role, 3),
    ('(r_or (r_atomic_state "link") (r_universal))', S.Role, 3),
    ("(r_complement (r_universal))", S.Role, 2),
    ("(r_inverse (r_universal))", S.Role, 2),
    ("(r_composition (r_universal) (r_inverse (r_universal)))", S.Role, 4),
    ('(r_transitive_closure (r_atomic_state "link"))', S.Role, 2),
    ("(r_reflexive_transitive_closure (r_universal))", S.Role, 2),
    ("(r_restriction (r_universal) (c_top))", S.Role, 3),
    ("(r_identity (c_bot))", S.Role, 2),
    ('(b_atomic_state "sunny" true)', S.Boolean, 1),
    ('(b_atomic_state "done" false)', S.Boolean, 1),
    ('(b_atomic_state "finished" true)', S.Boolean, 1),
    ('(b_atomic_goal "sunny" false)', S.Boolean, 1),
    ('(b_atomic_goal "done" true)', S.Boolean, 1),
    ('(b_atomic_goal "finished" false)', S.Boolean, 1),
    ('(b_nonempty (c_atomic_state "cell"))', S.Boolean, 2),
    ("(b_nonempty (r_inverse (r_universal)))", S.Boolean, 3),
    ("(n_count (c_top))", S.Numerical, 2),
    ("(n_count (r_universal))", S.Numerical, 2),
    ("(n_distance (c_top) (r_inverse (r_universal)) (c_bot))", S.Numerical, 5),
]


@pytest.fixture(scope="module")
def repository():
    return base_repository()


@pytest.mark.parametrize(("text", "category", "complexity"), CONSTRUCTORS)
def test_text_and_complexity(repository, text, category, complexity):
    view = probe.parse_base(text, repository)
    assert type(view) is category
    check_text_and_complexity(view, text, complexity, S)
    # The text reads back as the same constructor.
    assert probe.parse_base(str(view), repository) == view


def test_atomic_state_text_drops_the_polarity(repository):
    negative = probe.parse_base('(c_atomic_state "visited" false)', repository)
    positive = probe.parse_base('(c_atomic_state "visited")', repository)
    assert str(negative) == str(positive) == '(c_atomic_state "visited")'
    assert negative != positive
    assert probe.parse_base('(r_atomic_state "path" true)', repository) != probe.parse_base('(r_atomic_state "path" false)', repository)
    assert str(probe.parse_base('(c_atomic_goal "visited" false)', repository)).endswith(" false)")


@pytest.mark.parametrize("category", ["concept", "role", "boolean", "numerical"])
def test_empty_category_record_prints_invalid_but_has_no_complexity(repository, category):
    view = probe.empty_category(repository, category)
    assert str(view) == repr(view) == "<invalid>"
    with pytest.raises(RuntimeError, match="^variant::apply: no value$"):
        view.syntactic_complexity()
    with pytest.raises(RuntimeError, match="^variant::apply: no value$"):
        S.syntactic_complexity(view)


def test_a_child_counts_once_per_occurrence(repository):
    shared = "(c_some (r_universal) (c_top))"
    view = probe.parse_base(f"(c_and {shared} {shared})", repository)
    assert view.syntactic_complexity() == 7
    assert view.syntactic_complexity() == 1 + 2 * probe.parse_base(shared, repository).syntactic_complexity()


def test_module_function_refuses_what_is_no_view(repository):
    view = probe.parse_base("(c_top)", repository)
    for wrong in (None, view.get_index(), S.ConceptData(), "(c_top)"):
        with pytest.raises(TypeError):
            S.syntactic_complexity(wrong)
