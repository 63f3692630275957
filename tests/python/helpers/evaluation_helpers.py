"""Evaluation of Base (or Ext) constructors on the initial state of a task of the `evaluation` fixtures."""

import gc
import sys

import dl_probes as probe
import duvur
from planning_helpers import PDDL, load
from vurevoz._vurevoz import kr

S = kr.dl.base.semantics
E = kr.dl.ext.semantics

KINDS = {
    "ground": (duvur.ground, duvur.GroundSearchTask, duvur.GroundStateRepository, S.GroundEvaluationContext),
    "lifted": (lambda task: task, duvur.LiftedSearchTask, duvur.LiftedStateRepository, S.LiftedEvaluationContext),
}
SUCCESSORS = {
    "ground": (duvur.GroundSuccessorGenerator, duvur.GroundNode),
    "lifted": (duvur.LiftedSuccessorGenerator, duvur.LiftedNode),
}


class Evaluation:
    """The initial state of a problem of the `evaluation` domain, ground or lifted, with a
    context over a new builder and denotation repository, and a constructor repository.
    Both repositories are made from the domain of the task, which resolves its objects.
    Given `domain` (a `duvur.PlanningDomain` of the `evaluation` domain), the task is read
    over it and the constructor repository is made over the domain's layer, which every task
    read over that domain shares: its constructors can name no object, and evaluate on the
    states of all those tasks."""

    def __init__(self, problem, kind="ground", family="base", domain=None):
        prepare, make_task, make_states, _ = KINDS[kind]
        lifted = load("evaluation", problem) if domain is None else duvur.LiftedPlanningTask.from_file(domain, str(PDDL / "evaluation" / problem))
        task = make_task(prepare(lifted))
        self._start(task, make_states(task).get_initial_state(), kind, family, domain)

    def successor(self, action):
        """The same task on the successor of this state by `action` (such as "(pick a b)"), with
        a builder, a denotation repository and a constructor repository of its own."""
        make_generator, make_node = SUCCESSORS[self.kind]
        nodes = make_generator(self.task, duvur.ExecutionContext()).get_labeled_successor_nodes(make_node(self.state, 0.0))
        other = object.__new__(Evaluation)
        other._start(self.task, next(n.node.state for n in nodes if str(n.label) == action), self.kind, self.family)
        return other

    def _start(self, task, state, kind, family, constructor_domain=None):
        make_context = KINDS[kind][3]
        self.task, self.state, self.kind = task, state, kind
        domain = self.task.get_planning_domain()
        self.family = family
        if family == "ext":
            self.constructors = kr.dl.ext.ConstructorRepositoryFactory().create(constructor_domain or domain)
            make_context = getattr(E, make_context.__name__)
        else:
            self.constructors = S.ConstructorRepositoryFactory().create(constructor_domain or domain)
        self.builder = S.Builder()
        self.denotations = S.DenotationRepositoryFactory().create(domain)
        self.context = make_context(self.state, self.builder, self.denotations)

    def parse(self, text):
        return (probe.parse_ext if self.family == "ext" else probe.parse_base)(text, self.constructors)

    def evaluate(self, text):
        return self.parse(text).evaluate(self.context)

    def text(self, constructor_text):
        return str(self.evaluate(constructor_text))


def atomic(evaluation, kind_class, name, polarity):
    """The category view of the atomic kind `kind_class` (such as "ConceptAtomicStateStatic") over
    the predicate `name` of any arity, interned as given: the reader refuses predicates of the
    wrong arity."""
    data = getattr(S, f"{kind_class}Data")()
    index_class = getattr(duvur.formalism, kind_class.split("Atomic")[1].replace("State", "").replace("Goal", "") + "PredicateIndex")
    data.polarity = polarity
    for index in range(64):
        data.predicate = index_class(index)
        view = probe.intern(evaluation.constructors, data)
        try:
            if view.get_predicate().get_name() == name:
                return probe.wrap(view)
        except IndexError:
            break
    raise LookupError(name)


def check_get_state(context, state):
    """`context.get_state()` gives a new copy of `state` on every call, each keeping the context alive."""
    references = sys.getrefcount(context)
    first, second = context.get_state(), context.get_state()
    assert first is not second and first == second == state
    assert sys.getrefcount(context) == references + 2
    del first, second
    gc.collect()
    assert sys.getrefcount(context) == references
