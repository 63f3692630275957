"""`GrammarSpecification` and `GrammarFactory`: the reference grammar of a domain."""

import enum
import gc

import duvur
import pytest
from dl_helpers import grammar_repository, kinds_task
from planning_helpers import PDDL
from vurevoz._vurevoz import kr

G = kr.dl.base.grammar
FEROLT = G.GrammarSpecification.FEROLT_ET_AL_AAAI2021

# A domain without predicates of arity 1: its primitive concepts have no rule.
BARE_DOMAIN = """
(define (domain bare)
  (:requirements :strips)
  (:predicates (on) (off))
  (:action flip :parameters () :precondition (on) :effect (and (off) (not (on)))))
"""


def test_specification_is_a_plain_enumeration_of_one_member():
    assert [member.name for member in G.GrammarSpecification] == ["FEROLT_ET_AL_AAAI2021"]
    assert FEROLT.value == 0 and isinstance(FEROLT, enum.Enum) and not isinstance(FEROLT, int)


def test_factory_has_only_static_functions():
    with pytest.raises(TypeError):
        G.GrammarFactory()


def test_descriptions_are_the_texts_of_the_grammars_made_from_them():
    planning_domain = kinds_task().domain
    repository, domain = grammar_repository(planning_domain)
    description = G.GrammarFactory.create_description(FEROLT, domain)
    assert type(description) is str
    assert description == G.GrammarFactory.create_ferolt_et_al_aaai2021_description(domain=domain)
    grammar = G.GrammarFactory.create(FEROLT, domain, repository)
    assert str(grammar) == description
    assert grammar == G.GrammarFactory.create_ferolt_et_al_aaai2021(domain, repository)
    other, _ = grammar_repository(planning_domain)
    assert str(kr.dl.base.parse_grammar(description, domain, other)) == str(grammar)
    for line in ['c_atomic_state "cell" or', 'r_atomic_goal "path" true', 'b_atomic_state "sunny" true', "n_distance concept role concept"]:
        assert line in description


@pytest.mark.parametrize("domain_file", sorted(str(path) for path in PDDL.glob("*/domain.pddl")))
def test_every_domain_has_a_reference_grammar(domain_file):
    planning_domain = duvur.PlanningDomain.from_file(domain_file)
    repository = G.ConstructorRepositoryFactory().create(planning_domain)
    grammar = G.GrammarFactory.create(FEROLT, planning_domain.get_domain(), repository)
    assert str(grammar) == G.GrammarFactory.create_description(FEROLT, planning_domain.get_domain())


def test_rules_without_predicates_are_left_out():
    planning_domain = duvur.PlanningDomain.from_text(BARE_DOMAIN)
    repository = G.ConstructorRepositoryFactory().create(planning_domain)
    text = str(G.GrammarFactory.create(FEROLT, planning_domain.get_domain(), repository))
    assert "(concept_primitive (" not in text and "concept_primitive or c_top" in text
    assert '(boolean (b_atomic_state "on" true or b_atomic_goal "on" true or' in text


def test_grammars_keep_their_repository_alive():
    repository, domain = grammar_repository()
    grammars = [G.GrammarFactory.create(FEROLT, domain, repository), G.GrammarFactory.create_ferolt_et_al_aaai2021(domain, repository)]
    description = G.GrammarFactory.create_description(FEROLT, domain)
    del repository
    gc.collect()
    assert [str(grammar) for grammar in grammars] == [description, description]


def test_the_domain_must_belong_to_the_repository():
    repository, _ = grammar_repository()
    _, foreign = grammar_repository()
    with pytest.raises(ValueError, match="^The constructor repository was made for another PlanningDomain object than the domain given"):
        G.GrammarFactory.create(FEROLT, foreign, repository)
    for wrong in [(None, foreign, repository), (FEROLT, None, repository), (FEROLT, foreign, None)]:
        with pytest.raises(TypeError):
            G.GrammarFactory.create(*wrong)
