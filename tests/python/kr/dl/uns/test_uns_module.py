"""`kr.dl.uns`: its names, the category index classes and the syntax checks."""

import re

import dl_probes as probe
import pytest
from dl_helpers import uns_repository
from dl_kinds import UNS
from redozurarov.diagnostics import Diagnostic
from vurevoz._vurevoz import kr

U = kr.dl.uns
US = kr.dl.uns.semantics
CATEGORIES = ["Concept", "Role", "Boolean", "Numerical"]


def test_module_names_and_order():
    assert [n for n in vars(U) if not n.startswith("_")] == [
        "ConceptConstructorIndex",
        "RoleConstructorIndex",
        "BooleanConstructorIndex",
        "NumericalConstructorIndex",
        "parse_boolean",
        "parse_numerical",
        "ConstructorRepository",
        "ConstructorRepositoryFactory",
        "semantics",
    ]
    assert US.__doc__ is None
    # The kind classes come first (their order is checked with every family's).
    classes = [n for n in vars(US) if isinstance(getattr(US, n), type)]
    contexts = ["GroundEvaluationContext", "LiftedEvaluationContext"]
    assert classes[-10:] == [*(f"{c}Data" for c in CATEGORIES), *CATEGORIES, *contexts] and len(classes) == 10 + 3 * len(UNS.names)
    # The comparisons say `Neq` where their tags say `Ne`.
    assert {f"{category}Neq{suffix}" for category in ("Boolean", "Numerical") for suffix in ("", "Data", "Index")} <= set(classes)
    assert not [n for n in vars(US) if re.fullmatch("(Boolean|Numerical)Ne(Index|Data)?", n)]
    # `Fields` comes from the serialization submodule.
    members = [n for n in vars(US.Boolean) if not n.startswith("__") and n != "Fields" or n in {"__str__", "__repr__", "__hash__"}]
    assert members == ["get_index", "__str__", "__repr__", "__hash__", "evaluate", "syntactic_complexity"]
    assert [n for n in vars(U.ConstructorRepository) if not n.startswith("_")] == ["clear", "get_index"]


@pytest.mark.parametrize("category", CATEGORIES)
def test_index_classes(category):
    index_class = getattr(U, f"{category}ConstructorIndex")
    assert repr(index_class()) == f"{category}ConstructorIndex(4294967295)" and index_class().is_max()
    assert index_class.MAX() == 4294967295 and index_class.max().is_max() and type(index_class.max()) is index_class
    assert index_class(0) < index_class(4294967295) and index_class(7) == index_class(7)
    assert hash(index_class(7)) == 7 and int(index_class(7)) == 7 and index_class(index=3).value() == 3
    for wrong in (-1, 4294967296, "7", None):
        with pytest.raises(TypeError):
            index_class(wrong)
    other = U.RoleConstructorIndex if category != "Role" else U.ConceptConstructorIndex
    assert index_class(3) != other(3)
    with pytest.raises(TypeError):
        index_class(3) < other(3)


# (text, category): well-formed texts pass the syntax check of their category
# whatever they name, since no domain is at hand.
WELL_FORMED = [
    ("(b_and (b_const true) (n_lt (n_count (c_top)) (n_const 3)))", "boolean"),
    ('(b_atomic_state "nosuch" true)', "boolean"),
    ('(b_or (b_nonempty (r_atomic_goal "on" false)) (b_ge (b_const false) (b_not (b_const true))))', "boolean"),
    ('(n_eq (n_distance (c_nominal "nobody") (r_universal) (c_one_of)) (n_const 4294967295))', "boolean"),
    ("(n_add (n_const 1) (n_const 2))", "numerical"),
    ('(n_max (n_count (r_atomic_state "anything")) (n_div (n_const 0) (n_const 0)))', "numerical"),
]


@pytest.mark.parametrize(("text", "category"), WELL_FORMED)
def test_syntax_checks_pass_well_formed_texts_and_intern_nothing(text, category):
    check = U.parse_boolean if category == "boolean" else U.parse_numerical
    assert check(text) is None
    assert check(description=text) is None
    assert probe.parse_uns("(b_const true)", uns_repository()).get_index().value() == 0


# (text, category of the syntax check, its error, the error of parse_uns):
# None where the text passes. Only parse_uns has a domain; only the syntax
# checks ask for one category.
MALFORMED = [
    ("(b_and (b_const true)", "boolean", kr.ParseError, kr.ParseError),
    ("(b_const true))", "boolean", kr.ParseError, kr.ParseError),
    ("(b_const maybe)", "boolean", kr.ParseError, kr.ParseError),
    ('(b_const "true")', "boolean", kr.ParseError, kr.ParseError),
    ("(b_const)", "boolean", kr.ArityMismatchError, kr.ArityMismatchError),
    ("(n_const 4294967296)", "numerical", kr.ParseError, kr.ParseError),
    ("(n_const -1)", "numerical", kr.ParseError, kr.ParseError),
    ("(n_const true)", "numerical", kr.ParseError, kr.ParseError),
    ("<invalid>", "boolean", kr.ParseError, kr.ParseError),
    ("(b_xor (b_const true) (b_const true))", "boolean", kr.ParseError, kr.ParseError),
    ("(n_const 1)", "boolean", kr.InvalidExpressionError, None),
    ("(n_eq (n_const 1) (n_const 1))", "numerical", kr.InvalidExpressionError, None),
    ("(b_const true)", "numerical", kr.InvalidExpressionError, None),
    ("(c_top)", "boolean", kr.InvalidExpressionError, None),
    ("(b_and (b_const true) (n_const 1))", "boolean", kr.InvalidExpressionError, kr.InvalidExpressionError),
    ("(n_add (n_const 1) (b_const true))", "numerical", kr.InvalidExpressionError, kr.InvalidExpressionError),
    ("(n_eq (b_const true) (b_const true))", "boolean", kr.InvalidExpressionError, kr.InvalidExpressionError),
    ("(b_nonempty (b_const true))", "boolean", kr.InvalidExpressionError, kr.InvalidExpressionError),
    ("(b_not (b_const true) (b_const false))", "boolean", kr.ArityMismatchError, kr.ArityMismatchError),
    ("(n_sub (n_const 1))", "numerical", kr.ArityMismatchError, kr.ArityMismatchError),
    ('(b_atomic_state "nosuch" true)', "boolean", None, kr.UndefinedSymbolError),
    ('(b_atomic_state "on" true)', "boolean", None, kr.ArityMismatchError),
    ('(n_count (c_atomic_state "handempty"))', "numerical", None, kr.ArityMismatchError),
    ('(n_count (c_nominal "d"))', "numerical", None, kr.UndefinedSymbolError),
    ("(b_not " * 10000 + "(b_const true)" + ")" * 10000, "boolean", kr.ParseError, kr.ParseError),
]


@pytest.mark.parametrize(("text", "category", "check_error", "parse_error"), MALFORMED, ids=[row[0][:40] for row in MALFORMED])
def test_malformed_texts_raise_their_class_with_a_diagnostic(text, category, check_error, parse_error):
    check = U.parse_boolean if category == "boolean" else U.parse_numerical
    repository = uns_repository()
    for call, error in ((check, check_error), (lambda t: probe.parse_uns(t, repository), parse_error)):
        if error is None:
            call(text)
            continue
        with pytest.raises(error) as caught:
            call(text)
        assert isinstance(caught.value, kr.SemanticError)
        diagnostic = caught.value.diagnostic
        assert isinstance(diagnostic, Diagnostic) and diagnostic.message == str(caught.value)
        assert diagnostic.location is not None
    if parse_error is not None:  # a failed parse interns nothing
        assert probe.parse_uns("(n_const 8)", repository).get_index().value() == 0


def test_syntax_check_diagnostics_say_what_was_expected():
    with pytest.raises(kr.InvalidExpressionError, match=r"^Expected a boolean, found a numerical 'n_add'.$") as caught:
        U.parse_boolean("\n  (n_add (n_const 1) (n_const 2))")
    assert caught.value.diagnostic == Diagnostic("Expected a boolean, found a numerical 'n_add'.", (2, 3), [])
    with pytest.raises(kr.InvalidExpressionError, match=r"^'b_and' expects a boolean here, found a numerical.$"):
        U.parse_boolean("(b_and (b_const true) (n_const 1))")
    with pytest.raises(kr.ParseError, match="^Nesting deeper than 512 levels.$"):
        U.parse_numerical("(n_add (n_const 1) " * 512 + "(n_const 1)" + ")" * 512)
    U.parse_numerical("(n_add (n_const 1) " * 511 + "(n_const 1)" + ")" * 511)


def test_syntax_checks_read_only_text():
    for check in (U.parse_boolean, U.parse_numerical):
        for wrong in (b"(b_const true)", None, 3):
            with pytest.raises(TypeError):
                check(wrong)
