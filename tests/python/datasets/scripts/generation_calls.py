"""The generation calls of the signal tests, each on a task context of its own: `Call(name)` is the
call as a function of the context it runs on, which makes fresh contexts for it and prepares one
for it, and `summary` tells what two runs of a call must agree on."""

import duvur
from search_helpers import gripper_problem, planning_task
from vurevoz import datasets

# name: (kind, balls, most states of each state graph, equivalence policy, "annotation" for the
# annotation of the whole state graph, or None for a state graph).
# The first four run for seconds here when nothing stops them, with many expansions of a few
# successors each or, in GI, mostly in the grouping; the others for 0.2 to 0.6 s, the
# "wide" ones with expansions of 12,002 successors each, whose first run on a task makes the
# task's actions as well.
CALLS = {
    "state space, ground": ("ground", 15, 4_000_000, None),
    "state space, lifted": ("lifted", 14, 2_000_000, None),
    "equivalence graph, GI": ("ground", 10, 40_000, "GI"),
    "annotation": ("ground", 13, 1_000_000, "annotation"),
    "state space, ground, wide": ("ground", 6_000, 80_000, None),
    "state space, lifted, wide": ("lifted", 6_000, 80_000, None),
    "equivalence graph, GI, small": ("ground", 8, 5_000, "GI"),
}


class Call:
    """One call of the table, over the task it names; `fresh()` makes a new context of that task and
    `prepare(context)` what the call needs made on it first."""

    def __init__(self, name):
        self.kind, balls, max_num_states, policy = CALLS[name]
        self.lifted_task = planning_task(problem_text=gripper_problem(balls))
        self.search_task = duvur.GroundSearchTask(duvur.ground(self.lifted_task)) if self.kind == "ground" else duvur.LiftedSearchTask(self.lifted_task)
        graph_options = datasets.StateGraphGenerationOptions()
        graph_options.max_num_states = max_num_states
        if policy is None:
            self.options = graph_options
            self.function = getattr(datasets, f"generate_{self.kind}_state_graph_result")
        elif policy == "annotation":
            self.options = graph_options
            annotate = getattr(datasets, f"annotate_{self.kind}_state_graph")
            self.function = lambda context, options: annotate(context, self.graph, datasets.StateGraphCostMode.UNIT_COST)
        else:
            self.options = datasets.EquivalenceGraphGenerationOptions()
            self.options.state_graph_options = graph_options
            self.options.policy_mode = getattr(datasets.EquivalencePolicyMode, policy)
            self.function = getattr(datasets, f"generate_{self.kind}_equivalence_graph")
        self.is_equivalence = policy in ("IDENTITY", "GI")
        self.is_annotation = policy == "annotation"

    def fresh(self):
        return getattr(datasets, f"{self.kind.capitalize()}TaskSearchContext")(self.search_task, duvur.ExecutionContext())

    def prepare(self, context):
        """What the call needs made on `context` before it: an annotation's state graph."""
        if self.is_annotation:
            self.graph = getattr(datasets, f"generate_{self.kind}_state_graph")(context, self.options)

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
