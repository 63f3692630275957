"""Uns policy repositories over a fixture domain: Uns boolean features made from constructor texts,
and the initial state of a task with its successors, ground or lifted, under Uns contexts."""

import dl_probes as probe
import duvur
from planning_helpers import load
from policy_helpers import TASKS
from vurevoz._vurevoz import kr

U = kr.uns
UD = U.dl
UC = kr.dl.uns
US = UC.semantics
S = kr.dl.base.semantics

CARRY = '(b_nonempty (r_atomic_state "carry"))'
FREE = '(b_nonempty (c_atomic_state "free"))'
FEW_FREE = '(n_lt (n_count (c_atomic_state "free")) (n_const 3))'

# A classifier of two features whose two clauses share the literal p.
EXAMPLE_CLASSIFIER = f"""(:classifier
    (:symbol cls)
    (:features
        (:boolean
            (:symbol p)
            (:expression {CARRY})
        )
        (:boolean
            (:symbol q)
            (:expression {FREE})
        )
    )
    (:expression
        (or
            (and p (not q))
            (and q p)
        )
    )
)"""


class UnsPolicyTask:
    """An Uns policy repository over an Uns constructor repository of a fixture domain (gripper
    unless named), taken from a task of one kind, with that task's states and Uns contexts."""

    def __init__(self, kind="ground", domain="gripper", problem="p1.pddl"):
        make_task, make_states, make_generator, self.make_node = TASKS[kind]
        self.kind = kind
        self.task = make_task(load(domain, problem))
        self.domain = self.task.get_planning_domain()
        self.dl = UC.ConstructorRepositoryFactory().create(self.domain)
        self.repository = U.RepositoryFactory().create(self.dl)
        self.states = make_states(self.task)
        self.generator = make_generator(self.task, duvur.ExecutionContext())
        self.initial = self.states.get_initial_state()

    def constructor(self, text):
        return probe.parse_uns(text, self.dl)

    def concrete(self, symbol, text):
        data = UD.ConcreteBooleanFeatureData()
        data.feature = self.constructor(text).get_index()
        data.symbol = symbol
        return self.repository.get_or_create(data)

    def feature(self, symbol, text):
        data = UD.BooleanFeatureData()
        data.variant = self.concrete(symbol, text).get_index()
        return self.repository.get_or_create(data)

    def context(self, state=None):
        """An Uns context of the task's kind on `state` (the initial state unless given), over a
        new builder and denotation repository."""
        context_class = getattr(US, f"{self.kind.capitalize()}EvaluationContext")
        return context_class(self.initial if state is None else state, S.Builder(), S.DenotationRepositoryFactory().create(self.domain))

    def successors(self, state=None):
        """{action text: successor state} of `state` (the initial state unless given)."""
        node = self.make_node(self.initial if state is None else state, 0.0)
        return {str(n.label): n.node.state for n in self.generator.get_labeled_successor_nodes(node)}
