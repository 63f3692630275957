"""A record made after its repository's `clear` gets a row of its own, also at an index met before
the clear, and the rows written before stay as they were: for the constructor repositories and the
policy repositories of every family, and for labels that refer into a policy repository."""

import _exec_probe as exec_probe
import dl_probes as probe
import duvur
import pytest
from classifier_helpers import UD, UnsPolicyTask
from ext_policy_helpers import XD, Features, Records, X
from policy_helpers import D, PolicyTask
from redozurarov.serialization import Dictionaries
from stale_views import CLEARED
from vurevoz._vurevoz import kr, serialization

DOMAIN = "(define (domain d) (:predicates (p ?x) (q ?x)) (:action a :parameters (?x) :precondition (p ?x) :effect (and (not (p ?x)) (q ?x))))"
NONEMPTY = "(b_nonempty (c_top))"

CONSTRUCTORS = {
    "base": (kr.dl.base.semantics, kr.dl.base.semantics.ConstructorRepositoryFactory, probe.parse_base),
    "ext": (kr.dl.ext.semantics, kr.dl.ext.ConstructorRepositoryFactory, probe.parse_ext),
    "uns": (kr.dl.uns.semantics, kr.dl.uns.ConstructorRepositoryFactory, probe.parse_uns),
}
# Per policy family: its policy repository's owner, the concrete boolean feature `symbol` made in it,
# and that feature's class.
POLICIES = {
    "base": (PolicyTask, lambda owner, symbol: owner.concrete("Boolean", symbol, NONEMPTY), D.ConcreteBooleanFeature),
    "ext": (Features, lambda owner, symbol: owner.concrete("Boolean", symbol, NONEMPTY), XD.ConcreteBooleanFeature),
    "uns": (UnsPolicyTask, lambda owner, symbol: owner.concrete(symbol, NONEMPTY), UD.ConcreteBooleanFeature),
}


def planning_domain():
    problem = "(define (problem t) (:domain d) (:objects o) (:init (p o)) (:goal (q o)))"
    return duvur.LiftedPlanningTask.from_text(duvur.PlanningDomain.from_text(DOMAIN), problem).domain


@pytest.mark.parametrize("family", CONSTRUCTORS)
def test_a_constructor_made_after_a_clear_gets_a_row_of_its_own(family):
    semantics, factory, parse = CONSTRUCTORS[family]
    repository = factory().create(planning_domain())
    dictionaries = Dictionaries()
    serialization.register_table(dictionaries, semantics.ConceptAtomicStateFluent, "atoms", "a", project=lambda atom: {"text": str(atom)})
    indices, texts = set(), []
    for predicate in ("p", "q", "p"):
        atom = probe.held(parse(f'(c_atomic_state "{predicate}")', repository))
        indices.add(atom.get_index())
        texts.append(str(atom))
        assert [serialization.serialize(dictionaries, atom) for _ in range(2)] == [f"a{len(texts) - 1}"] * 2
        repository.clear()
    assert len(indices) == 1
    # Each row describes its own record, and the rows written before a clear stay.
    assert serialization.table(dictionaries, semantics.ConceptAtomicStateFluent) == [{"text": text} for text in texts]
    assert ['"q"' in text for text in texts] == [False, True, False]


@pytest.mark.parametrize("family", POLICIES)
def test_a_policy_record_made_after_a_clear_gets_a_row_of_its_own(family):
    make_owner, concrete, cls = POLICIES[family]
    owner = make_owner()
    dictionaries = Dictionaries()
    serialization.register_table(dictionaries, cls, "features", "f", fields=["symbol"])
    first = concrete(owner, "first")
    assert serialization.serialize(dictionaries, first) == "f0"
    owner.repository.clear()
    second = concrete(owner, "second")
    assert second.get_index() == first.get_index()
    assert [serialization.serialize(dictionaries, second) for _ in range(2)] == ["f1", "f1"]
    assert serialization.table(dictionaries, cls) == [{"symbol": "first"}, {"symbol": "second"}]


def test_a_sketch_rule_made_after_a_clear_gets_a_row_of_its_own():
    domain = planning_domain()
    repository = kr.ps.base.RepositoryFactory().create(kr.dl.base.semantics.ConstructorRepositoryFactory().create(domain))
    dictionaries = Dictionaries()
    serialization.register_table(dictionaries, kr.ps.base.Rule, "rules", "r", fields=["symbol"])

    def rule(symbol):
        text = f"(:sketch (:features) (:rules (:rule (:symbol {symbol}) (:expression (:conditions) (:effects)))))"
        return kr.ps.base.dl.parse_sketch(text, domain, repository).get_rules()[0]

    assert serialization.serialize(dictionaries, rule("first")) == "r0"
    repository.clear()
    assert serialization.serialize(dictionaries, rule("second")) == "r1"
    assert serialization.table(dictionaries, kr.ps.base.Rule) == [{"symbol": "first"}, {"symbol": "second"}]


def test_a_label_of_a_rule_made_after_a_clear_gets_a_row_of_its_own():
    # Equal labels share one row; a label whose rule was made after a clear is not equal to one
    # made before it with the same rule index.
    records = Records()
    dictionaries = Dictionaries()
    serialization.register_table(dictionaries, X.ModuleProgramProofEdgeLabel, "edges", "e")
    serialization.register_table(dictionaries, X.RuleVariant, "variants", "v", fields=["symbol"])

    def label(symbol):
        return exec_probe.edge_label(rule=records.variant(symbol, records.rule("ConceptLoad")))

    before = label("first")
    assert [serialization.serialize(dictionaries, value) for value in (before, label("first"))] == ["e0", "e0"]
    records.repository.clear()
    after = label("second")
    assert after.rule.get_index() == before.rule.get_index()
    assert [serialization.serialize(dictionaries, after) for _ in range(2)] == ["e1", "e1"]
    assert serialization.table(dictionaries, X.ModuleProgramProofEdgeLabel) == [
        {"state_transition": None, "rule": "v0"},
        {"state_transition": None, "rule": "v1"},
    ]
    assert serialization.table(dictionaries, X.RuleVariant) == [{"symbol": "first"}, {"symbol": "second"}]


def test_a_label_kept_across_a_clear_shares_no_row_with_the_label_of_the_rule_that_took_its_index():
    records = Records()
    dictionaries = Dictionaries()
    serialization.register_table(dictionaries, X.ModuleProgramProofEdgeLabel, "edges", "e")
    serialization.register_table(dictionaries, X.RuleVariant, "variants", "v", fields=["symbol"])
    before = exec_probe.edge_label(rule=records.variant("first", records.rule("ConceptLoad")))
    records.repository.clear()
    after = exec_probe.edge_label(rule=records.variant("second", records.rule("ConceptLoad")))
    assert serialization.serialize(dictionaries, after) == "e0"
    # The label made before the clear names the rule variant that had the index then: it refuses.
    with pytest.raises(IndexError, match=CLEARED):
        serialization.serialize(dictionaries, before)
    assert dictionaries.failed
