"""Classifier, clause and literal views of `kr.uns`, `classify` and the classifier text form."""

import gc

import _classifier_probe as classifier_probe
import pytest
from classifier_helpers import CARRY, EXAMPLE_CLASSIFIER, UD, S, U, UnsPolicyTask
from stale_views import CLEARED

EXAMPLE = EXAMPLE_CLASSIFIER

EMPTY = "(:classifier\n    (:symbol empty)\n    (:features\n    )\n    (:expression (or))\n)"
NO_VALUE = "^variant::apply: no value$"
NOT_FOUND = "^Symbol index not found in local repository.$"


@pytest.fixture
def gripper():
    return UnsPolicyTask()


def reachable(gripper):
    """Every state reachable from the initial state."""
    states, frontier = {}, [gripper.initial]
    while frontier:
        state = frontier.pop()
        if state.get_index() not in states:
            states[state.get_index()] = state
            frontier += gripper.successors(state).values()
    return list(states.values())


def picked(gripper):
    """The state after the first pick from the initial state."""
    return next(state for action, state in gripper.successors().items() if action.startswith("(pick"))


@pytest.mark.parametrize("kind", ["ground", "lifted"])
def test_the_example_prints_back_and_classifies(kind):
    gripper = UnsPolicyTask(kind)
    classifier = UD.parse_classifier(EXAMPLE, gripper.domain, gripper.repository)
    assert str(classifier) == repr(classifier) == EXAMPLE and EXAMPLE.count("\n") == 18
    clauses = classifier.get_clauses()
    assert [str(clause) for clause in clauses] == ["(and p (not q))", "(and q p)"]
    assert [str(literal) for literal in clauses[1].get_literals()] == ["q", "p"]
    assert repr(clauses[0].get_literals()[1]) == "(not q)"
    assert [literal.get_polarity() for literal in clauses[0].get_literals()] == [True, False]
    assert U.classify(classifier, gripper.context()) is False
    assert U.classify(classifier=classifier, context=gripper.context(picked(gripper))) is True
    assert classifier.get_symbol() == "cls" and [f.get_symbol() for f in classifier.get_features()] == ["p", "q"]
    assert classifier.syntactic_complexity() == 4


def test_the_empty_classifier(gripper):
    assert UD.ClassifierFactory.create_empty_description() == EMPTY
    empty = UD.ClassifierFactory.create_empty(repository=gripper.repository)
    assert str(empty) == EMPTY and type(empty) is U.Classifier
    assert empty.get_clauses() == [] and empty.get_features() == [] and empty.syntactic_complexity() == 0
    states = reachable(gripper)
    assert len(states) == 8
    for state in states:
        assert U.classify(empty, gripper.context(state)) is False
    with pytest.raises(TypeError):
        UD.ClassifierFactory()


def test_classify_takes_uns_contexts_only(gripper):
    empty = UD.ClassifierFactory.create_empty(gripper.repository)
    base = S.GroundEvaluationContext(gripper.initial, S.Builder(), S.DenotationRepositoryFactory().create(gripper.domain))
    for wrong in (base, gripper.initial, None):
        with pytest.raises(TypeError):
            U.classify(empty, wrong)
    doc = U.classify.__doc__
    assert doc.index("GroundEvaluationContext") < doc.index("LiftedEvaluationContext")


class Probe:
    """Classifiers built through `_classifier_probe` over the features p (false on the initial
    state) and t (true)."""

    def __init__(self, gripper):
        self.gripper = gripper
        self.p = gripper.feature("p", CARRY)
        self.t = gripper.feature("t", "(b_const true)")

    def classifier(self, clauses, features=(), symbol="c"):
        return classifier_probe.intern_classifier(self.gripper.repository, symbol, list(features), clauses)

    def classify(self, classifier):
        return U.classify(classifier, self.gripper.context())


def test_an_empty_clause_holds_before_anything_later_is_read(gripper):
    probe = Probe(gripper)
    classifier = probe.classifier([[], [(None, True)]])
    assert probe.classify(classifier) is True
    assert str(classifier.get_clauses()[0]) == "(and)"


def test_a_failing_literal_ends_its_clause(gripper):
    probe = Probe(gripper)
    assert probe.classify(probe.classifier([[(probe.p, True), (None, True)]])) is False
    assert probe.classify(probe.classifier([[(probe.p, True), (None, True)], [(probe.t, True)]])) is True


def test_a_literal_without_feature_fails_only_when_reached(gripper):
    probe = Probe(gripper)
    classifier = probe.classifier([[(probe.t, True), (None, False)]], features=[probe.t])
    literal = classifier.get_clauses()[0].get_literals()[1]
    assert literal.get_feature() is None and literal.get_polarity() is False
    for read in (lambda: probe.classify(classifier), lambda: str(literal), lambda: str(classifier.get_clauses()[0]), lambda: str(classifier)):
        with pytest.raises(RuntimeError, match=NO_VALUE):
            read()


@pytest.mark.parametrize("feature, value", [("p", False), ("t", True)])
def test_a_negative_literal_holds_when_its_feature_is_false(gripper, feature, value):
    probe = Probe(gripper)
    feature = getattr(probe, feature)
    negative = probe.classifier([[(feature, False)]])
    assert probe.classify(negative) is (not value)
    assert str(negative.get_clauses()[0]) == f"(and (not {feature.get_symbol()}))"
    assert negative.get_clauses()[0].get_literals()[0].get_feature() == feature


def test_features_keep_their_stored_order_and_repeats(gripper):
    probe = Probe(gripper)
    classifier = probe.classifier([], features=[probe.t, probe.p, probe.t])
    assert classifier.get_features() == [probe.t, probe.p, probe.t]
    assert classifier.syntactic_complexity() == 1 + 2 + 1
    assert str(classifier).count("(:symbol t)") == 2 and str(classifier).endswith("    (:expression (or))\n)")


def test_views_compare_by_index_and_repository(gripper):
    classifier = UD.parse_classifier(EXAMPLE, gripper.domain, gripper.repository)
    first, second = classifier.get_clauses()[0], classifier.get_clauses()[0]
    assert first == second and hash(first) == hash(second) and first is not second
    assert first < classifier.get_clauses()[1]
    factory = U.RepositoryFactory()
    ours = UD.ClassifierFactory.create_empty(factory.create(gripper.dl))
    later = UD.ClassifierFactory.create_empty(factory.create(gripper.dl))
    assert ours.get_index() == later.get_index() and ours != later and ours < later and later >= ours
    assert repr(U.ClassifierClauseIndex(7)) == "ClassifierClauseIndex(7)"
    assert U.ClassifierLiteralIndex().value() == 4294967295 and U.ClassifierLiteralIndex().is_max()
    for view_class in (U.Classifier, U.ClassifierClause, U.ClassifierLiteral):
        with pytest.raises(TypeError):
            view_class()


def test_results_outlive_the_classifier_and_the_repository(gripper):
    classifier = UD.parse_classifier(EXAMPLE, gripper.domain, gripper.repository)
    features, clauses = classifier.get_features(), classifier.get_clauses()
    literal = clauses[0].get_literals()[1]
    feature = literal.get_feature()
    del classifier, literal
    gripper.repository = gripper.dl = None
    gc.collect()
    assert [str(clause) for clause in clauses] == ["(and p (not q))", "(and q p)"]
    assert str(feature).startswith("(:boolean\n    (:symbol q)") and features[0].get_symbol() == "p"


def test_clear_makes_a_kept_classifier_fail_and_refuse_the_classifier_that_takes_its_index(gripper):
    classifier = UD.parse_classifier(EXAMPLE, gripper.domain, gripper.repository)
    gripper.repository.clear()
    with pytest.raises(IndexError, match=NOT_FOUND):
        str(classifier)
    assert str(UD.ClassifierFactory.create_empty(gripper.repository)) == EMPTY
    with pytest.raises(IndexError, match=CLEARED):
        str(classifier)


def test_the_members_of_kr_uns_in_order():
    names = [name for name in vars(U) if not name.startswith("_")]
    assert names == [
        "Repository",
        "ClassifierLiteralIndex",
        "ClassifierLiteral",
        "ClassifierClauseIndex",
        "ClassifierClause",
        "ClassifierIndex",
        "Classifier",
        "classify",
        "RepositoryFactory",
        "dl",
    ]
    assert [name for name in vars(UD) if not name.startswith("_")][-2:] == ["parse_classifier", "ClassifierFactory"]
    # `Fields` comes from the serialization module (tested there).
    members = [name for name in vars(U.Classifier) if name != "Fields" and (not name.startswith("__") or name in ("__str__", "__repr__"))]
    assert members == ["get_index", "get_features", "get_clauses", "get_symbol", "syntactic_complexity", "__str__", "__repr__"]
    assert [name for name in vars(U.ClassifierLiteral) if not name.startswith("_") and name != "Fields"] == ["get_index", "get_feature", "get_polarity"]
    assert U.Classifier.get_features.__doc__ == "get_features(self) -> list[vurevoz._vurevoz.kr.uns.dl.BooleanFeature]"
