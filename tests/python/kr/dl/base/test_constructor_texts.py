"""Text form and syntactic complexity of the Base constructors, read through `dl_probes`."""

import dl_probes as probe
import pytest
from dl_helpers import BASE_TEXTS, base_repository, check_empty_category, check_text_and_complexity
from vurevoz._vurevoz import kr

S = kr.dl.base.semantics

# (text, category view class, syntactic complexity): every Base kind, each
# printed exactly as its text.
CONSTRUCTORS = [(text, getattr(S, category), complexity) for text, category, complexity in BASE_TEXTS]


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
    assert type(view) is getattr(S, category.capitalize())
    check_empty_category(view, S)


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
