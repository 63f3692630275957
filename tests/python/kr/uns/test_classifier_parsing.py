"""`parse_classifier` and the kr stand-in's classifier language: round trips, errors, and what a
failed parse leaves in the repositories."""

import gc

import pytest
from classifier_helpers import CARRY, FEW_FREE, FREE, UD, U, UnsPolicyTask
from planning_helpers import load
from redozurarov.diagnostics import Diagnostic
from vurevoz._vurevoz import kr


def printed(symbol, features, clauses):
    """The printed form of a classifier: `features` as (symbol, expression), `clauses` as lists of literal texts."""
    lines = ["(:classifier", f"    (:symbol {symbol})", "    (:features"]
    for name, expression in features:
        lines += ["        (:boolean", f"            (:symbol {name})", f"            (:expression {expression})", "        )"]
    lines.append("    )")
    if clauses:
        lines += ["    (:expression", "        (or"]
        lines += ["            (and" + "".join(" " + literal for literal in clause) + ")" for clause in clauses]
        lines += ["        )", "    )"]
    else:
        lines.append("    (:expression (or))")
    return "\n".join(lines + [")"])


P, Q = ("p", CARRY), ("q", FREE)

ROUND_TRIPS = [
    # (text, printed form)
    ("(:classifier (:symbol none) (:features) (:expression (or)))", printed("none", [], [])),
    (
        f"(:classifier (:symbol one) (:features (:boolean (:symbol p) (:expression {CARRY}))) (:expression (or (and p))))",
        printed("one", [P], [["p"]]),
    ),
    (
        f"""; three clauses, one of them empty, a literal repeated
        (:classifier
          (:symbol three)   ; the name
          (:features (:boolean (:symbol p) (:expression {CARRY}))
                     (:boolean (:symbol q) (:expression {FREE})))
          (:expression (or (and q (not p)) (and) (and p p))))""",
        printed("three", [P, Q], [["q", "(not p)"], [], ["p", "p"]]),
    ),
    (
        f"(:classifier(:symbol neg)(:features(:boolean(:symbol q)(:expression {FREE})))(:expression(or(and(not q))(and (not q) (not q)))))",
        printed("neg", [Q], [["(not q)"], ["(not q)", "(not q)"]]),
    ),
    (
        f"(:classifier (:symbol) (:features (:boolean (:symbol few) (:expression {FEW_FREE}))) (:expression (or (and few))))",
        printed("", [("few", FEW_FREE)], [["few"]]),
    ),
]


@pytest.fixture
def gripper():
    return UnsPolicyTask()


@pytest.mark.parametrize("text, form", ROUND_TRIPS)
def test_round_trips(gripper, text, form):
    classifier = UD.parse_classifier(text, gripper.domain, gripper.repository)
    assert str(classifier) == form
    assert UD.parse_classifier(description=form, domain=gripper.domain, repository=gripper.repository) == classifier


def test_equal_records_intern_once_in_text_order(gripper):
    text = ROUND_TRIPS[2][0]
    classifier = UD.parse_classifier(text, gripper.domain, gripper.repository)
    p, q = classifier.get_features()
    assert (p.get_index().value(), q.get_index().value()) == (0, 1)
    clauses = classifier.get_clauses()
    assert [clause.get_index().value() for clause in clauses] == [0, 1, 2]
    literals = [literal.get_index().value() for clause in clauses for literal in clause.get_literals()]
    assert literals == [0, 1, 2, 2]


FEATURE_P = f"(:boolean (:symbol p) (:expression {CARRY}))"

ERRORS = [
    # (exception, text)
    (kr.ParseError, f"(:classifier (:symbol c) (:features {FEATURE_P}) (:expression (or (and p)))"),
    (kr.ParseError, f"(:classifier (:symbol c) (:features {FEATURE_P}) (:expression (or (and (xor p)))))"),
    (kr.ParseError, "(:classifier (:symbol c) (:features) (:expression (and)))"),
    (kr.ParseError, "(:classifier (:name c) (:features) (:expression (or)))"),
    (kr.ParseError, "(:classifier (:symbol c) (:features) (:expression (or))) (extra)"),
    (kr.UndefinedSymbolError, f"(:classifier (:symbol c) (:features {FEATURE_P}) (:expression (or (and p) (and (not r)))))"),
    (
        kr.UndefinedSymbolError,
        f'(:classifier (:symbol c) (:features {FEATURE_P} (:boolean (:symbol q) (:expression (b_nonempty (c_atomic_state "nosuch"))))) (:expression (or)))',
    ),
    (kr.DuplicateDefinitionError, f"(:classifier (:symbol c) (:features {FEATURE_P} {FEATURE_P}) (:expression (or)))"),
    (
        kr.InvalidExpressionError,
        '(:classifier (:symbol c) (:features (:boolean (:symbol n) (:expression (n_count (c_atomic_state "free"))))) (:expression (or)))',
    ),
    (
        kr.ArityMismatchError,
        '(:classifier (:symbol c) (:features (:boolean (:symbol n) (:expression (b_nonempty (c_atomic_state "carry"))))) (:expression (or)))',
    ),
    (kr.ParseError, r'(:classifier (:symbol "\xff") (:features) (:expression (or)))'),
    (kr.ParseError, r'(:classifier (:symbol c) (:features (:boolean (:symbol "p\xc3") (:expression (b_const true)))) (:expression (or)))'),
]


def next_indices(gripper, symbol):
    """Interns a new feature and a classifier over it, and gives the indices they got."""
    feature = gripper.feature(symbol, "(b_const true)")
    text = f"(:classifier (:symbol {symbol}) (:features (:boolean (:symbol {symbol}) (:expression (b_const false)))) (:expression (or (and {symbol}))))"
    classifier = UD.parse_classifier(text, gripper.domain, gripper.repository)
    literal = classifier.get_clauses()[0].get_literals()[0]
    return [feature.get_index().value(), classifier.get_features()[0].get_index().value(), literal.get_index().value(), classifier.get_index().value()]


@pytest.mark.parametrize("error, text", ERRORS)
def test_errors_are_located_and_intern_nothing(gripper, error, text):
    UD.parse_classifier(ROUND_TRIPS[2][0], gripper.domain, gripper.repository)
    before = next_indices(gripper, "a")
    with pytest.raises(error) as caught:
        UD.parse_classifier(text, gripper.domain, gripper.repository)
    assert isinstance(caught.value, kr.SemanticError)
    diagnostic = caught.value.diagnostic
    assert isinstance(diagnostic, Diagnostic) and diagnostic.message == str(caught.value) and diagnostic.location is not None
    assert next_indices(gripper, "b") == [index + 2 for index in before[:2]] + [before[2] + 1, before[3] + 1]


def test_notes_name_the_feature_or_the_clause(gripper):
    with pytest.raises(kr.UndefinedSymbolError) as caught:
        UD.parse_classifier(ERRORS[5][1], gripper.domain, gripper.repository)
    assert [note[0] for note in caught.value.diagnostic.notes] == ["while parsing clause 2"]
    with pytest.raises(kr.UndefinedSymbolError) as caught:
        UD.parse_classifier(ERRORS[6][1], gripper.domain, gripper.repository)
    assert caught.value.diagnostic.notes[-1][0] == "while parsing feature q"


def test_a_domain_of_another_layer_is_refused_before_anything_is_interned(gripper):
    other = load("blocks3ops", "p3.pddl").domain
    before = next_indices(gripper, "a")
    with pytest.raises(
        ValueError, match="^The constructor repository was made for another PlanningDomain object than the domain given: make both from one PlanningDomain.$"
    ):
        UD.parse_classifier(ROUND_TRIPS[1][0], other, gripper.repository)
    assert next_indices(gripper, "b") == [index + 2 for index in before[:2]] + [before[2] + 1, before[3] + 1]


def test_arguments_of_the_wrong_type_are_refused(gripper):
    text = ROUND_TRIPS[0][0]
    base = kr.ps.base.RepositoryFactory().create(kr.dl.base.semantics.ConstructorRepositoryFactory().create(gripper.domain))
    for arguments in [
        (text.encode(), gripper.domain, gripper.repository),
        (text, gripper.domain.get_domain(), gripper.repository),
        (text, gripper.domain, base),
        (None, gripper.domain, gripper.repository),
        (text, gripper.domain, None),
    ]:
        with pytest.raises(TypeError):
            UD.parse_classifier(*arguments)
    with pytest.raises(TypeError):
        UD.ClassifierFactory.create_empty(base)


def test_a_parsed_classifier_keeps_its_repository_alive(gripper):
    classifier = UD.parse_classifier(ROUND_TRIPS[1][0], gripper.domain, U.RepositoryFactory().create(gripper.dl))
    gripper.repository = gripper.dl = None
    gc.collect()
    assert str(classifier) == ROUND_TRIPS[1][1] and U.classify(classifier, gripper.context()) is False
