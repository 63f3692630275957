"""The kr stand-in's grammar parser: the description language, the inferred categories and the errors."""

import _grammar_probe as grammar_probe
import pytest
from dl_helpers import assert_located_error, grammar_repository
from redozurarov.diagnostics import Diagnostic
from vurevoz._vurevoz import kr


@pytest.fixture(scope="module")
def setting():
    return grammar_repository()


def parse(text, setting):
    repository, domain = setting
    return kr.dl.base.parse_grammar(text, domain, repository)


def grammar(*rules):
    return "(\n" + "".join(f"    {rule}\n" for rule in rules) + ")\n"


ROUND_TRIPS = [
    # Layout-free, with comments; rules print in category order, in text order within one.
    (
        "((N (n_count A)) ; numericals last\n (B (b_nonempty A)) (R (r_universal)) (A (c_top)) (A2 (c_bot)))",
        grammar("(A (c_top))", "(A2 (c_bot))", "(R (r_universal))", "(B (b_nonempty A))", "(N (n_count A))"),
    ),
    # Alternatives: bare bodies, parenthesised constructors and non-terminals alike.
    ("((A ((c_top) or (c_and A (c_bot)) or B)) (B (c_bot)))", grammar("(A (c_top or c_and A (c_bot) or B))", "(B (c_bot))")),
    # A category carried from rule to alternative and back, over several steps.
    ("((A (B)) (B (C)) (C (D)) (D (r_universal)))", grammar("(A (B))", "(B (C))", "(C (D))", "(D (r_universal))")),
    ("((A (r_inverse B)) (B (C)) (C (D)))", grammar("(A (r_inverse B))", "(B (C))", "(C (D))")),
    # A non-terminal in a concept-or-role place takes its category from elsewhere.
    ("((B (b_nonempty X)) (X (r_universal)))", grammar("(X (r_universal))", "(B (b_nonempty X))")),
    ("((N (n_count X or n_count Y)) (X (c_top)) (Y (r_universal)))", grammar("(X (c_top))", "(Y (r_universal))", "(N (n_count X or n_count Y))")),
    # Referenced non-terminals need no rule; a rule may have no alternative.
    ("((A (c_and B B)) (E ()) (F (E or A)))", grammar("(A (c_and B B))", "(E ())", "(F (E or A))")),
    # Names bare or quoted with every escape kind; the polarity of an atomic state is optional.
    (
        r'((A (c_atomic_state cell or c_atomic_state "\x63\u0065\U0000006Cl" true or c_atomic_goal "cell" false)))',
        grammar('(A (c_atomic_state "cell" or c_atomic_state "cell" or c_atomic_goal "cell" false))'),
    ),
    # Empty object lists keep their blank.
    ("((A (c_one_of or c_fillers R)) (R (r_universal)))", grammar("(A (c_one_of  or c_fillers R ))", "(R (r_universal))")),
    # Non-terminal names are any bare words but keywords and "or".
    ("((concept-1 (c_not x.y)) (x.y (c_top)) (ordered (r_universal)))", grammar("(concept-1 (c_not x.y))", "(x.y (c_top))", "(ordered (r_universal))")),
]


@pytest.mark.parametrize(("text", "printed"), ROUND_TRIPS)
def test_texts_read_and_print_back_stably(setting, text, printed):
    parsed = parse(text, setting)
    assert str(parsed) == printed
    assert parse(printed, setting) == parsed
    assert str(parse(printed, setting)) == printed


def test_an_empty_grammar_and_no_grammar_at_all(setting):
    assert str(parse(" ( ) ", setting)) == "(\n)\n"
    with pytest.raises(kr.ParseError, match="^Unexpected end of text: expected a grammar.$"):
        parse("  ; nothing\n", setting)


MALFORMED = [
    ("((A (c_top))", kr.ParseError),
    ("((A (c_top))))", kr.ParseError),
    ("((A (c_top)) (B (c_bot))", kr.ParseError),
    ("((A (c_top or)))", kr.ParseError),
    ("((A (or c_top)))", kr.ParseError),
    ("((A (B C)))", kr.ParseError),
    ("((A (c_top B)))", kr.ArityMismatchError),
    ("((A c_top))", kr.ParseError),
    ("((c_top (c_bot)))", kr.ParseError),
    ("((or (c_bot)))", kr.ParseError),
    ('(("A" (c_bot)))', kr.ParseError),
    ("((A (c_not c_top)))", kr.ParseError),
    ('((A (c_not "B")))', kr.ParseError),
    ("((A ((c_nothing))))", kr.ParseError),
    ("((A (c_at_least -1 R)))", kr.ParseError),
    (r'((A (c_atomic_state "c\ell")))', kr.ParseError),
    ("((A (c_top)) junk", kr.ParseError),
    ("((A (" + "(c_not " * 600 + "B" + ")" * 600 + ")))", kr.ParseError),
    ('((A (c_atomic_state "nosuch")))', kr.UndefinedSymbolError),
    ('((A (c_nominal "nobody")))', kr.UndefinedSymbolError),
    ("((A (c_top)) (A (c_bot)))", kr.DuplicateDefinitionError),
    ("((A (c_top)) (A (r_universal)))", kr.DuplicateDefinitionError),
    ('((A (c_atomic_state "link")))', kr.ArityMismatchError),
    ('((B (b_atomic_state "cell" true)))', kr.ArityMismatchError),
    ("((A (c_and (c_top))))", kr.ArityMismatchError),
    ("((A (c_and (c_top) (r_universal))))", kr.InvalidExpressionError),
    ("((A (c_top or r_universal)))", kr.InvalidExpressionError),
    ("((A (c_not X)) (B (r_inverse X)))", kr.InvalidExpressionError),
    ("((A (B)) (B (C)) (C (c_top)) (D (r_inverse A)))", kr.InvalidExpressionError),
    ("((A (B)) (B (A)))", kr.InvalidExpressionError),
    ("((N (n_count X)))", kr.InvalidExpressionError),
    ("((N (n_count X)) (X (b_nonempty (c_top))))", kr.InvalidExpressionError),
]


@pytest.mark.parametrize(("text", "error"), MALFORMED, ids=[text[:40] for text, _ in MALFORMED])
def test_malformed_texts_raise_their_class_with_a_located_diagnostic(setting, text, error):
    assert_located_error(error, parse, text, setting)


def test_diagnostics_name_the_offending_token_and_the_enclosing_rule(setting):
    with pytest.raises(kr.UndefinedSymbolError) as caught:
        parse('(\n  (A (c_top or c_not (c_atomic_state "nosuch"))))', setting)
    assert caught.value.diagnostic == Diagnostic(
        "Undefined predicate 'nosuch'.",
        (2, 38),
        [
            ("while parsing constructor c_atomic_state", (2, 22)),
            ("while parsing constructor c_not", (2, 16)),
            ("while parsing rule A", (2, 3)),
        ],
    )
    with pytest.raises(kr.DuplicateDefinitionError, match="^Non-terminal 'A' has a second rule.$") as caught:
        parse("((A (c_top))\n (A (c_bot)))", setting)
    assert caught.value.diagnostic.location == (2, 2)
    with pytest.raises(kr.InvalidExpressionError, match="^Non-terminal 'X' is used as a concept and as a role.$"):
        parse("((A (c_not X)) (B (r_inverse X)))", setting)
    with pytest.raises(kr.InvalidExpressionError, match="^The category of non-terminal 'A' cannot be inferred.$"):
        parse("((A (B)) (B (A)))", setting)


def test_nesting_is_capped_at_512(setting):
    def nested(depth):
        return "c_not " + "(c_not " * (depth - 1) + "B" + ")" * (depth - 1)

    deepest = parse(f"((A ({nested(512)})) (B (c_top)))", setting)
    assert str(deepest).count("c_not") == 512
    with pytest.raises(kr.ParseError, match="^Nesting deeper than 512 levels.$"):
        parse(f"((A ({nested(513)})) (B (c_top)))", setting)


@pytest.mark.parametrize("order", ["text", "reversed"])
def test_a_category_travels_the_whole_length_of_a_chain_of_rules(setting, order):
    rules = [f"(A{i} (A{i + 1}))" for i in range(300)] + ["(A300 (r_universal))"]
    parsed = parse("(" + " ".join(rules if order == "text" else reversed(rules)) + ")", setting)
    assert {category for category, _, _ in grammar_probe.grammar_rules(parsed)} == {"role"}
    # A place of another category at the far end meets the category carried from the near one.
    with pytest.raises(kr.InvalidExpressionError, match="^Non-terminal 'A[0-9]+' is used as a (concept and as a role|role and as a concept).$"):
        parse("(" + " ".join(rules) + " (B (c_not A0)))", setting)
