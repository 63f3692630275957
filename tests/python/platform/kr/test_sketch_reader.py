"""The kr stand-in's sketch parser: the description language, round trips and the errors."""

import random

import pytest
from dl_helpers import assert_located_error
from fuzz_helpers import mutations
from invisible_characters import INVISIBLE_PIECES, shows_raw_invisible_character
from sketch_helpers import D, fresh_repository, sketch_setting
from vurevoz._vurevoz import kr

HOLDING = '(b_nonempty (r_atomic_state "carry"))'
FREE = '(n_count (c_atomic_state "free"))'


def features(*forms):
    return "(:features " + " ".join(forms) + ")"


def feature(kind, symbol, expression):
    return f"(:{kind} (:symbol {symbol}) (:expression {expression}))"


def rule(symbol, conditions="", effects=""):
    return f"(:rule (:symbol {symbol}) (:expression (:conditions {conditions}) (:effects {effects})))"


def sketch(feature_forms, *rules):
    return f"(:sketch {feature_forms} (:rules {' '.join(rules)}))"


B_N_M = features(feature("boolean", "b", HOLDING), feature("numerical", "n", FREE), feature("numerical", "m", '(n_count (c_atomic_state "at-robby"))'))

ROUND_TRIPS = [
    # Odd layout and comments; numericals may come first in the text.
    "; a sketch\n(:sketch(:features(:numerical(:symbol n)(:expression(n_count (c_atomic_state free))))\n"
    '  (:boolean (:symbol b) ; the gripper holds a ball\n (:expression (b_nonempty (r_atomic_state "carry")))))(:rules))',
    # Rules with 0, 1 and 3 conditions and every atom keyword.
    sketch(
        B_N_M,
        rule("none"),
        rule("one", "(positive b)", "(negative b) (unchanged b) (unchanged n) (increases n) (decreases m)"),
        rule("three", "(negative b) (equal_zero n) (greater_zero m)", "(positive b)"),
    ),
    # Empty symbols, a quoted predicate name with an escape, one expression under two symbols.
    sketch(
        features(feature("boolean", "", HOLDING), feature("boolean", "again", r'(b_nonempty (r_atomic_state "c\x61rry"))')),
        rule("", "(positive )", "(negative again)"),
    ),
    # One rule listed twice is one rule; two rules of one symbol are two.
    sketch(B_N_M, rule("r", "(positive b)"), rule("r", "(positive b)"), rule("r", "(negative b)")),
]


@pytest.mark.parametrize("text", ROUND_TRIPS)
def test_texts_read_back_from_their_printed_form(text):
    planning_domain, repository = sketch_setting()
    parsed = D.parse_sketch(text, planning_domain, repository)
    printed = str(parsed)
    assert D.parse_sketch(printed, planning_domain, repository) == parsed
    assert str(D.parse_sketch(printed, planning_domain, fresh_repository(planning_domain))) == printed


def test_parsed_records_keep_feature_order_and_rule_sets():
    planning_domain, repository = sketch_setting()
    parsed = D.parse_sketch(ROUND_TRIPS[3], planning_domain, repository)
    assert [f.get_symbol() for f in parsed.get_boolean_features()] == ["b"]
    assert [f.get_symbol() for f in parsed.get_numerical_features()] == ["n", "m"]
    assert [(r.get_symbol(), [str(c) for c in r.get_conditions()]) for r in parsed.get_rules()] == [("r", ["(positive b)"]), ("r", ["(negative b)"])]


MALFORMED = [
    (sketch(features(), rule("r"))[:-1], kr.ParseError),
    (sketch(features()) + ")", kr.ParseError),
    (sketch(features()) + " junk", kr.ParseError),
    ("(:sketch (:rules) (:features))", kr.ParseError),
    (sketch(features(), "(:rulez (:symbol r) (:expression (:conditions) (:effects)))"), kr.ParseError),
    (sketch(B_N_M, rule("r", "(maybe b)")), kr.ParseError),
    (sketch(B_N_M, rule("r", "", "(equal_zero n)")), kr.ParseError),
    (sketch(features(feature("boolean", r'"\xff"', HOLDING))), kr.ParseError),
    (sketch(B_N_M, rule(r'"\ud800"')), kr.ParseError),
    (sketch(features(feature("boolean", "two words", HOLDING))), kr.ParseError),
    (sketch(features(feature("numerical", "deep", "(n_count " + "(c_not " * 10000 + "(c_top)" + ")" * 10000 + ")"))), kr.ParseError),
    (sketch(B_N_M, rule("r", "(positive x)")), kr.UndefinedSymbolError),
    (sketch(features(feature("boolean", "b", '(b_nonempty (c_atomic_state "nosuch"))'))), kr.UndefinedSymbolError),
    (sketch(features(feature("boolean", "b", HOLDING), feature("numerical", "b", FREE))), kr.DuplicateDefinitionError),
    (sketch(B_N_M, rule("r", "(positive n)")), kr.InvalidExpressionError),
    (sketch(B_N_M, rule("r", "", "(increases b)")), kr.InvalidExpressionError),
    (sketch(features(feature("boolean", "b", FREE))), kr.InvalidExpressionError),
    (sketch(features(feature("numerical", "n", '(n_count (c_atomic_state "carry"))'))), kr.ArityMismatchError),
]


def fingerprint(planning_domain, repository):
    """The indices that a fixed sketch takes in `repository`: equal only when nothing was interned before."""
    parsed = D.parse_sketch(ROUND_TRIPS[1], planning_domain, repository)
    rules = parsed.get_rules()
    return (
        parsed.get_index().value(),
        [(f.get_index().value(), f.get_feature().get_index().value()) for f in parsed.get_boolean_features() + parsed.get_numerical_features()],
        [(r.get_index().value(), [c.get_index().value() for c in r.get_conditions()], [e.get_index().value() for e in r.get_effects()]) for r in rules],
    )


@pytest.mark.parametrize(("text", "error"), MALFORMED, ids=[f"{error.__name__}-{i}" for i, (_, error) in enumerate(MALFORMED)])
def test_malformed_texts_raise_located_errors_and_intern_nothing(text, error):
    planning_domain, repository = sketch_setting()
    assert_located_error(error, lambda t, r: D.parse_sketch(t, planning_domain, r), text, repository)
    assert fingerprint(planning_domain, repository) == fingerprint(*sketch_setting())


def location(text, token):
    """The 1-based (line, column) of the first occurrence of `token` in `text`."""
    offset = text.index(token)
    line = text.count("\n", 0, offset) + 1
    return line, offset - (text.rfind("\n", 0, offset) + 1) + 1


def test_diagnostics_name_the_offending_token_and_the_enclosing_form():
    planning_domain, repository = sketch_setting()
    text = "(:sketch\n (:features)\n (:rules (:rule (:symbol r) (:expression (:conditions (positive x)) (:effects)))))"
    with pytest.raises(kr.UndefinedSymbolError, match="^Undefined feature 'x'.$") as caught:
        D.parse_sketch(text, planning_domain, repository)
    assert caught.value.diagnostic.location == location(text, "x))")
    assert caught.value.diagnostic.notes == [("while parsing rule r", location(text, "(:rule "))]
    text = '(:sketch (:features\n  (:boolean (:symbol f) (:expression (b_nonempty (c_atomic_state "nosuch"))))) (:rules))'
    with pytest.raises(kr.UndefinedSymbolError, match="^Undefined predicate 'nosuch'.$") as caught:
        D.parse_sketch(text, planning_domain, repository)
    assert caught.value.diagnostic.location == location(text, '"nosuch"')
    assert caught.value.diagnostic.notes[-1] == ("while parsing feature f", location(text, "(:boolean"))
    text = sketch(features(feature("boolean", "b", HOLDING)), "(:rulez)")
    with pytest.raises(kr.ParseError, match="^Unknown keyword ':rulez'.$") as caught:
        D.parse_sketch(text, planning_domain, repository)
    assert caught.value.diagnostic.location == location(text, ":rulez")


def test_mutated_texts_parse_or_fail_cleanly():
    """A fuzz run over mutations of a reference description: each text parses or raises a
    `kr.SemanticError` whose message shows no character that prints as nothing as it is, and the
    failing ones intern nothing."""
    generator = random.Random(20)
    planning_domain, repository = sketch_setting()
    failures = fresh_repository(planning_domain)
    text = D.SketchFactory.create_gripper_ferolt_et_al_aaai2021_description()
    pieces = ["(", ")", " ", ":", '"', ";", "\n", "x", "(:rule", "(positive holding)", "\\", "\xe9", "\x00", "\ufeff", *INVISIBLE_PIECES]
    for mutated in mutations(generator, [text, "\ufeff" + text], pieces, 400):
        try:
            D.parse_sketch(mutated, planning_domain, repository)
        except kr.SemanticError as error:
            assert not shows_raw_invisible_character(str(error)), str(error)
            with pytest.raises(kr.SemanticError):
                D.parse_sketch(mutated, planning_domain, failures)
    assert fingerprint(planning_domain, failures) == fingerprint(*sketch_setting())
