"""The generation calls of the signal tests, each on a task context of its own: `call(name)` gives
the call as a function of the contexts it runs on, with the fresh contexts for it, and `summary`
what two runs of a call must agree on."""

import duvur
from search_helpers import gripper_problem, planning_task
from vurevoz import datasets

# name: (kind, balls, most states of each state graph, equivalence policy or None for a state graph).
# The first three run for seconds here when nothing stops them, with many expansions of a few
# successors each or, in GI, mostly in the grouping; the others for about half a second, the
# "wide" ones with expansions of 12,002 successors each, whose first run on a task makes the
# task's actions as well.
CALLS = {
    "state space, ground": ("ground", 15, 4_000_000, None),
    "state space, lifted": ("lifted", 14, 2_000_000, None),
    "equivalence graph, GI": ("ground", 10, 40_000, "GI"),
    "state space, ground, wide": ("ground", 6_000, 80_000, None),
    "state space, lifted, wide": ("lifted", 6_000, 80_000, None),
    "equivalence graph, GI, small": ("ground", 8, 5_000, "GI"),
}


def context_of(kind, lifted_task):
    if kind == "ground":
        return datasets.GroundTaskSearchContext(duvur.GroundSearchTask(duvur.ground(lifted_task)), duvur.ExecutionContext())
    return datasets.LiftedTaskSearchContext(duvur.LiftedSearchTask(lifted_task), duvur.ExecutionContext())


class Call:
    """One call of the table, over the task it names; `fresh()` makes a new context of that task."""

    def __init__(self, name):
        self.kind, balls, max_num_states, policy = CALLS[name]
        self.lifted_task = planning_task(problem_text=gripper_problem(balls))
        self.search_task = duvur.GroundSearchTask(duvur.ground(self.lifted_task)) if self.kind == "ground" else duvur.LiftedSearchTask(self.lifted_task)
        graph_options = datasets.StateGraphGenerationOptions()
        graph_options.max_num_states = max_num_states
        if policy is None:
            self.options = graph_options
            self.function = getattr(datasets, f"generate_{self.kind}_state_graph_result")
        else:
            self.options = datasets.EquivalenceGraphGenerationOptions()
            self.options.state_graph_options = graph_options
            self.options.policy_mode = getattr(datasets.EquivalencePolicyMode, policy)
            self.function = getattr(datasets, f"generate_{self.kind}_equivalence_graph")
        self.is_equivalence = policy is not None

    def fresh(self):
        return getattr(datasets, f"{self.kind.capitalize()}TaskSearchContext")(self.search_task, duvur.ExecutionContext())

    def __call__(self, context):
        return self.function([context] if self.is_equivalence else context, self.options)


def graph_summary(graph, vertex_text):
    """Each vertex's label as `vertex_text` gives it, and every edge with its ends and label."""
    forward = graph.get_forward_graph()
    vertices = [vertex_text(forward.get_vertex_property(v)) for v in range(forward.get_num_vertices())]
    edges = [(forward.get_source(e), forward.get_target(e), str(forward.get_edge_property(e))) for e in range(forward.get_num_edges())]
    return [vertices, edges]


def state_graph_summary(result):
    """The status and the graph, its vertices by their states' numbers."""
    return [result.status.name, graph_summary(result.graph, lambda label: label.state.get_index())]


def summary(call, result):
    """What two runs of `call` agree on: the status and graph of each state graph, and the equivalence graph."""
    if not call.is_equivalence:
        return state_graph_summary(result)
    state_graphs = [state_graph_summary(result.get_state_graph_result(i)) for i in range(result.get_num_state_graph_results())]
    return [state_graphs, graph_summary(result.graph, str)]
