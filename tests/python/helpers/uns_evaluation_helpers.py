"""Evaluation of Uns constructors on states of fixture tasks."""

import dl_probes as probe
import duvur
from planning_helpers import load
from vurevoz._vurevoz import kr

S = kr.dl.base.semantics
US = kr.dl.uns.semantics

KINDS = {
    "ground": (duvur.ground, duvur.GroundSearchTask, duvur.GroundStateRepository, US.GroundEvaluationContext),
    "lifted": (lambda task: task, duvur.LiftedSearchTask, duvur.LiftedStateRepository, US.LiftedEvaluationContext),
}


class UnsEvaluation:
    """The initial state of a fixture problem, ground or lifted, with an Uns context over a
    new builder and denotation repository, and an Uns constructor repository over the
    task's domain."""

    def __init__(self, domain_name, problem, kind="ground"):
        prepare, make_task, make_states, self.make_context = KINDS[kind]
        self.task = make_task(prepare(load(domain_name, problem)))
        self.states = make_states(self.task)
        self.state = self.states.get_initial_state()
        domain = self.task.get_planning_domain()
        self.constructors = kr.dl.uns.ConstructorRepositoryFactory().create(domain)
        self.builder = S.Builder()
        self.denotations = S.DenotationRepositoryFactory().create(domain)
        self.context = self.make_context(self.state, self.builder, self.denotations)

    def parse(self, text):
        return probe.parse_uns(text, self.constructors)

    def evaluate(self, text, context=None):
        return self.parse(text).evaluate(context or self.context)

    def text(self, constructor_text, context=None):
        return str(self.evaluate(constructor_text, context))


def blocks(kind="ground"):
    """Blocks a, b, c, d on the table; the goal is d on c on b on a."""
    return UnsEvaluation("blocks4ops", "table4.pddl", kind)
