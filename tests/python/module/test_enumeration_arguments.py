"""Arguments of an enumeration type take the enumeration's members only: an
int, even one that is a member's value, is refused."""

import pytest
from search_helpers import planning_task, task_context
from vurevoz._vurevoz import datasets, kr

P = kr.ps.base
X = kr.ps.ext
G = kr.dl.base.grammar


@pytest.fixture(scope="module")
def setting():
    lifted_task = planning_task("gripper", "p1.pddl")
    context = task_context("ground", lifted_task)
    return lifted_task.domain, context


CALLS = {
    "SketchFactory.create_description": lambda domain, context: P.dl.SketchFactory.create_description(1),
    "SketchFactory.create": lambda domain, context: P.dl.SketchFactory.create(0, domain, context.domain_context.base_repository),
    "ModuleFactory.create_description": lambda domain, context: X.dl.ModuleFactory.create_description(2),
    "ModuleFactory.create": lambda domain, context: X.dl.ModuleFactory.create(0, domain, context.domain_context.ext_repository),
    "GrammarFactory.create_description": lambda domain, context: G.GrammarFactory.create_description(0, domain.get_domain()),
    "annotate_ground_state_graph": lambda domain, context: datasets.annotate_ground_state_graph(
        context.search_context, datasets.generate_ground_state_graph(context.search_context), 0
    ),
}


@pytest.mark.parametrize("call", CALLS.values(), ids=CALLS.keys())
def test_an_int_is_no_member(call, setting):
    with pytest.raises(TypeError):
        call(*setting)


def test_members_are_taken(setting):
    domain, context = setting
    assert P.dl.SketchFactory.create_description(P.dl.SketchSpecification(1)) == P.dl.SketchFactory.create_description(
        P.dl.SketchSpecification.BLOCKS3OPS_FEROLT_ET_AL_AAAI2021
    )
    assert X.dl.ModuleFactory.create_description(X.dl.ModuleSpecification(2))
    options = datasets.EquivalenceGraphGenerationOptions()
    options.policy_mode = datasets.EquivalencePolicyMode(0)
    assert options.policy_mode == datasets.EquivalencePolicyMode(0)
