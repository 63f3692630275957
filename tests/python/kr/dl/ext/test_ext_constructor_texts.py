"""Text form and syntactic complexity of the Ext constructors, read through `dl_probes`."""

import dl_probes as probe
import pytest
from dl_helpers import BASE_TEXTS, base_repository, check_empty_category, check_text_and_complexity
from vurevoz._vurevoz import kr

S = kr.dl.ext.semantics

# (text, category, syntactic complexity): the reference kinds alone and as
# children of Base kinds.
EXT_TEXTS = [
    ("(c_register x)", "Concept", 1),
    ("(c_argument y)", "Concept", 1),
    ("(r_register y)", "Role", 1),
    ("(r_argument y)", "Role", 1),
    ("(b_argument flag)", "Boolean", 1),
    ("(n_argument n)", "Numerical", 1),
    ("(c_and (c_register x) (c_argument y))", "Concept", 3),
    ('(c_and (c_register x) (c_atomic_state "cell"))', "Concept", 3),
    ("(c_some (r_argument y) (c_register x))", "Concept", 3),
    ("(c_at_least 2 (r_register y) (c_argument y))", "Concept", 3),
    ("(r_restriction (r_register y) (c_argument y))", "Role", 3),
    ("(r_identity (c_register x))", "Role", 2),
    ("(b_nonempty (r_argument y))", "Boolean", 2),
    ("(b_nonempty (c_not (c_register x)))", "Boolean", 3),
    ("(n_count (c_argument y))", "Numerical", 2),
    ("(n_distance (c_register x) (r_register y) (c_top))", "Numerical", 4),
]


@pytest.mark.parametrize(("text", "category", "complexity"), EXT_TEXTS + BASE_TEXTS)
def test_text_and_complexity(repository, text, category, complexity):
    view = probe.parse_ext(text, repository)
    assert type(view) is getattr(S, category)
    check_text_and_complexity(view, text, complexity, S)
    assert probe.parse_ext(str(view), repository) == view


def test_declaration_names_print_quoted_only_where_no_bare_word_holds_them(repository):
    assert str(probe.parse_ext('(c_argument "a b")', repository)) == '(c_argument "a b")'
    assert str(probe.parse_ext('(r_argument "")', repository)) == '(r_argument "")'
    assert probe.parse_ext('(c_register "x")', repository) == probe.parse_ext("(c_register x)", repository)


@pytest.mark.parametrize("category", ["concept", "role", "boolean", "numerical"])
def test_empty_category_record_prints_invalid_but_has_no_complexity(repository, category):
    view = probe.empty_category(repository, category)
    assert type(view) is getattr(S, category.capitalize())
    check_empty_category(view, S)


def test_module_function_takes_only_ext_views(repository):
    for wrong in (None, probe.parse_ext("(c_top)", repository).get_index(), S.ConceptData()):
        with pytest.raises(TypeError):
            S.syntactic_complexity(wrong)
    with pytest.raises(TypeError):
        S.syntactic_complexity(probe.parse_base("(c_top)", base_repository()))
