"""The kr stand-in's constructor reader, reached through `dl_probes.parse_base`."""

import dl_probes as probe
import pytest
from dl_helpers import assert_located_error, base_repository, kinds_domain
from redozurarov.diagnostics import Diagnostic
from vurevoz._vurevoz import kr


@pytest.fixture(scope="module")
def repository():
    return base_repository()


@pytest.mark.parametrize(
    ("text", "printed"),
    [
        # Layout-free: any whitespace and comments between tokens.
        ("  (c_and\n\t(c_top) ; the first\n   (c_bot))  ; done", "(c_and (c_top) (c_bot))"),
        # Names bare or quoted, with the escapes of the printed form in either case.
        ("(c_atomic_state cell)", '(c_atomic_state "cell")'),
        (r'(c_atomic_state "\x63ell")', '(c_atomic_state "cell")'),
        (r'(c_atomic_state "\u0063\U00000065ll")', '(c_atomic_state "cell")'),
        (r'(c_one_of "\x61" b)', '(c_one_of "a" "b")'),
        ("(c_one_of)", "(c_one_of)"),
        ("( c_one_of )", "(c_one_of)"),
        # The polarity of an atomic state is optional and true by default.
        ('(c_atomic_state "visited" true)', '(c_atomic_state "visited")'),
        # Numbers: plain unsigned decimals.
        ("(c_at_least 007 (r_universal))", "(c_at_least 7 (r_universal))"),
    ],
)
def test_texts_read_in_every_layout(repository, text, printed):
    view = probe.parse_base(text, repository)
    assert str(view) == printed
    assert probe.parse_base(printed, repository) == view


def test_objects_resolve_where_the_formalism_layer_reaches_them():
    assert str(probe.parse_base('(c_one_of "a" "home")', base_repository())) == '(c_one_of "a" "home")'
    domain_only = base_repository(kinds_domain())
    assert str(probe.parse_base('(c_nominal "home")', domain_only)) == '(c_nominal "home")'
    with pytest.raises(kr.UndefinedSymbolError, match="^Undefined object 'a'.$"):
        probe.parse_base('(c_nominal "a")', domain_only)


MALFORMED = [
    ("(c_and (c_top) (c_bot)", kr.ParseError),
    ("(c_top))", kr.ParseError),
    (")", kr.ParseError),
    ("", kr.ParseError),
    ("(c_top) (c_top)", kr.ParseError),
    ("(c_nothing)", kr.ParseError),
    ("<invalid>", kr.ParseError),
    ("(c_not <invalid>)", kr.ParseError),
    ("(c_one_of <invalid>)", kr.ParseError),
    ("(c_at_least -1 (r_universal))", kr.ParseError),
    ("(c_at_least 4294967296 (r_universal))", kr.ParseError),
    ('(c_at_least "2" (r_universal))', kr.ParseError),
    ('(b_atomic_state "sunny" yes)', kr.ParseError),
    ('(c_atomic_state "cell)', kr.ParseError),
    (r'(c_atomic_state "c\ell")', kr.ParseError),
    (r'(c_atomic_state "\x6")', kr.ParseError),
    ("(c_not c_top)", kr.ParseError),
    ('(c_atomic_state "nosuch")', kr.UndefinedSymbolError),
    ('(c_nominal "nobody")', kr.UndefinedSymbolError),
    ('(c_fillers (r_universal) "a" "nobody")', kr.UndefinedSymbolError),
    ('(c_atomic_state "link")', kr.ArityMismatchError),
    ('(r_atomic_goal "cell" true)', kr.ArityMismatchError),
    ('(b_atomic_state "visited" true)', kr.ArityMismatchError),
    ("(c_and (c_top))", kr.ArityMismatchError),
    ("(c_bot (c_top))", kr.ArityMismatchError),
    ('(c_atomic_goal "cell")', kr.ArityMismatchError),
    ("(c_at_least 1)", kr.ArityMismatchError),
    ("(c_and (c_top) (r_universal))", kr.InvalidExpressionError),
    ("(r_identity (r_universal))", kr.InvalidExpressionError),
    ("(b_nonempty (n_count (c_top)))", kr.InvalidExpressionError),
    ("(n_distance (c_top) (c_top) (c_top))", kr.InvalidExpressionError),
    ("(c_not " * 10000 + "(c_top)" + ")" * 10000, kr.ParseError),
]


@pytest.mark.parametrize(("text", "error"), MALFORMED, ids=[text[:40] for text, _ in MALFORMED])
def test_malformed_texts_raise_their_class_with_a_located_diagnostic(repository, text, error):
    assert_located_error(error, probe.parse_base, text, repository)


def test_diagnostic_names_the_offending_token_and_the_enclosing_constructors(repository):
    with pytest.raises(kr.UndefinedSymbolError) as caught:
        probe.parse_base('(c_and (c_top)\n  (c_not (c_atomic_state "nosuch")))', repository)
    assert caught.value.diagnostic == Diagnostic(
        "Undefined predicate 'nosuch'.",
        (2, 26),
        [("while parsing constructor c_atomic_state", (2, 10)), ("while parsing constructor c_not", (2, 3)), ("while parsing constructor c_and", (1, 1))],
    )
    with pytest.raises(kr.InvalidExpressionError, match=r"^'c_and' expects a concept here, found a role.$"):
        probe.parse_base("(c_and (c_top) (r_universal))", repository)
    with pytest.raises(kr.ArityMismatchError, match=r"^'c_at_least' takes 2 or 3 arguments, got 1.$"):
        probe.parse_base("(c_at_least 1)", repository)


def test_nesting_is_capped_at_512(repository):
    deepest = "(c_not " * 511 + "(c_top)" + ")" * 511
    assert probe.parse_base(deepest, repository).syntactic_complexity() == 512
    with pytest.raises(kr.ParseError, match="^Nesting deeper than 512 levels.$"):
        probe.parse_base("(c_not " + deepest + ")", repository)


def test_only_text_is_read(repository):
    for wrong in (b"(c_top)", None, 3):
        with pytest.raises(TypeError):
            probe.parse_base(wrong, repository)
    with pytest.raises(TypeError):
        probe.parse_base("(c_top)", kr.DomainContext(kinds_domain()).ext_repository.get_dl_repository())
