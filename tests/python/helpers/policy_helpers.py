"""Policy repositories over the gripper fixture: features made from constructor texts, and the
initial state with its successors, ground or lifted."""

import dl_probes as probe
import duvur
from planning_helpers import load
from vurevoz._vurevoz import kr

P = kr.ps.base
D = P.dl
S = kr.dl.base.semantics

HOLDING = '(b_nonempty (r_atomic_state "carry"))'
FREE = '(n_count (c_atomic_state "free"))'

TASKS = {
    "ground": (
        lambda planning_task: duvur.GroundSearchTask(duvur.ground(planning_task)),
        duvur.GroundStateRepository,
        duvur.GroundSuccessorGenerator,
        duvur.GroundNode,
    ),
    "lifted": (duvur.LiftedSearchTask, duvur.LiftedStateRepository, duvur.LiftedSuccessorGenerator, duvur.LiftedNode),
}


class ConditionsEffects:
    """Conditions and effects of `self.repository`, made through the classes of its family's
    policy module `self.policies` (`kr.ps.base` or `kr.ps.ext`) and of that module's `dl`."""

    def kind_view(self, name, feature):
        """The concrete condition or effect `name` ("PositiveBooleanCondition") on `feature`."""
        data = getattr(self.policies.dl, f"{name}Data")()
        data.feature = feature.get_index()
        return self.repository.get_or_create(data)

    def variants(self, kind_view):
        """The concrete variant holding `kind_view`, and the condition or effect variant holding that."""
        suffix = "Condition" if type(kind_view).__name__.endswith("Condition") else "Effect"
        concrete = getattr(self.policies.dl, f"Concrete{suffix}VariantData")()
        concrete.variant = kind_view.get_index()
        concrete = self.repository.get_or_create(concrete)
        variant = getattr(self.policies, f"{suffix}VariantData")()
        variant.variant = concrete.get_index()
        return concrete, self.repository.get_or_create(variant)


class PolicyTask(ConditionsEffects):
    """A policy repository over a constructor repository of a fixture domain (gripper unless named),
    taken from a task of one kind, with that task's states, a builder and a denotation repository."""

    policies = P

    def __init__(self, kind="ground", domain="gripper", problem="p1.pddl"):
        make_task, make_states, make_generator, self.make_node = TASKS[kind]
        self.kind = kind
        self.task = make_task(load(domain, problem))
        self.domain = self.task.get_planning_domain()
        self.dl = S.ConstructorRepositoryFactory().create(self.domain)
        self.repository = P.RepositoryFactory().create(self.dl)
        self.states = make_states(self.task)
        self.generator = make_generator(self.task, duvur.ExecutionContext())
        self.initial = self.states.get_initial_state()
        self.builder = S.Builder()
        self.denotations = S.DenotationRepositoryFactory().create(self.domain)

    def constructor(self, text):
        return probe.parse_base(text, self.dl)

    def concrete(self, kind, symbol, text):
        """The concrete feature of `kind` ("Boolean" or "Numerical") over the constructor `text`."""
        data = getattr(D, f"Concrete{kind}FeatureData")()
        data.feature = self.constructor(text).get_index()
        data.symbol = symbol
        return self.repository.get_or_create(data)

    def feature(self, kind, symbol, text):
        """The feature handle of `kind` over a new concrete feature."""
        data = getattr(D, f"{kind}FeatureData")()
        data.variant = self.concrete(kind, symbol, text).get_index()
        return self.repository.get_or_create(data)

    def rule(self, symbol, conditions=(), effects=()):
        """The rule `symbol` over condition and effect variants."""
        data = P.RuleData()
        data.symbol = symbol
        data.conditions = [c.get_index() for c in conditions]
        data.effects = [e.get_index() for e in effects]
        return self.repository.get_or_create(data)

    def sketch(self, boolean=(), numerical=(), rules=()):
        """The sketch of the given feature handles and rules."""
        data = P.SketchData()
        data.boolean_features = [f.get_index() for f in boolean]
        data.numerical_features = [f.get_index() for f in numerical]
        data.rules = [r.get_index() for r in rules]
        return self.repository.get_or_create(data)

    def transition(self, source, target):
        context_class = getattr(D, f"{self.kind.capitalize()}EvaluationContext")
        return context_class(source, target, self.builder, self.denotations)

    def state_context(self, state=None):
        context_class = getattr(S, f"{self.kind.capitalize()}EvaluationContext")
        return context_class(self.initial if state is None else state, self.builder, self.denotations)

    def successors(self, state):
        """{action text: successor state}."""
        return {str(n.label): n.node.state for n in self.generator.get_labeled_successor_nodes(self.make_node(state, 0.0))}
