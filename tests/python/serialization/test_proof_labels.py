"""Tables of the labels of sketch proof graphs and module-program proof graphs: every label of a
found proof, one row per key, selections and missing tables."""

import _exec_probe as exec_probe
import _ps_probe as ps_probe
import pytest
from expander_helpers import Expansion
from redozurarov.serialization import Dictionaries
from search_helpers import setting
from serialization_helpers import TABLE_CLASSES, UNREGISTERED
from vurevoz._vurevoz import datasets, kr, serialization

B, X = kr.ps.base, kr.ps.ext
PREFIXES = {cls: f"{cls.__module__}.{cls.__qualname__}:" for cls in TABLE_CLASSES}
CLASS_OF_PREFIX = {prefix: cls for cls, prefix in PREFIXES.items()}
FLAGS = ["is_initial", "is_goal", "is_alive", "is_unsolvable"]
FAILED = "^Serialization failed; create a new dictionary registry$"


def every_table():
    """A registry with a table for every table type, prefixed with its class's dotted name."""
    dictionaries = Dictionaries()
    for cls, prefix in PREFIXES.items():
        serialization.register_table(dictionaries, cls, prefix + "s", prefix)
    return dictionaries


def table(dictionaries, cls):
    return serialization.table(dictionaries, cls)


def row(dictionaries, reference):
    prefix, number = reference.rsplit(":", 1)
    return table(dictionaries, CLASS_OF_PREFIX[prefix + ":"])[int(number)]


def assert_every_reference_resolves(dictionaries):
    """Every row of every table is written, and every reference in it names a written row."""

    def walk(value):
        if isinstance(value, str) and value.rsplit(":", 1)[0] + ":" in CLASS_OF_PREFIX:
            assert row(dictionaries, value) is not None, value
        elif isinstance(value, list):
            for item in value:
                walk(item)
        elif isinstance(value, dict):
            for item in value.values():
                walk(item)

    for cls in PREFIXES:
        for written in table(dictionaries, cls):
            assert written is not None
            walk(written)


def labels(graph):
    return [graph.get_vertex_property(v) for v in graph.get_vertex_indices()], [graph.get_edge_property(e) for e in graph.get_edge_indices()]


def flags(label):
    return {flag: getattr(label, flag) for flag in FLAGS}


@pytest.mark.parametrize("empty_sketch", [False, True])
@pytest.mark.parametrize("kind", ["ground", "lifted"])
def test_every_label_of_a_sketch_proof(kind, empty_sketch):
    """The empty sketch's proof holds edges without a rule: their rule is null."""
    context, sketch, _ = setting(kind)
    if empty_sketch:
        sketch = B.dl.SketchFactory.create_empty(context.domain_context.base_repository)
    options = getattr(B, f"{kind.capitalize()}SketchSearchOptions")()
    results = getattr(B, f"find_{kind}_solution")(context, sketch, options)
    assert results.is_successful()
    vertices, edges = labels(results.graph)
    dictionaries = every_table()
    references = [serialization.serialize(dictionaries, label) for label in vertices + edges]
    assert_every_reference_resolves(dictionaries)
    for label, reference in zip(vertices, references):
        assert row(dictionaries, reference) == {"state": serialization.serialize(dictionaries, label.state), **flags(label)}
    for label, reference in zip(edges, references[len(vertices) :]):
        assert row(dictionaries, reference) == {
            "transition": serialization.serialize(dictionaries, label.transition),
            "rule": None if label.rule is None else serialization.serialize(dictionaries, label.rule),
        }
    assert all((label.rule is None) == empty_sketch for label in edges)
    assert len(table(dictionaries, type(vertices[0]))) == len(set(vertices))
    assert len(table(dictionaries, B.SketchProofEdgeLabel)) == len(set(edges))
    # The transitions are the rows of the equal edges of the task's state graph.
    state_graph = getattr(datasets, f"generate_{kind}_state_graph")(context.search_context).get_forward_graph()
    state_edges = labels(state_graph)[1]
    for label, reference in zip(edges, references[len(vertices) :]):
        equal = {serialization.serialize(dictionaries, edge) for edge in state_edges if edge == label.transition}
        assert equal == {row(dictionaries, reference)["transition"]}


def module_program_proof(expansion):
    """The proof graph of the path on which the expander runs the program from its initial state to
    its success: in an internal state the step that applies a rule or returns to the caller, in an
    external one the first successor that a rule matches. Vertex 0 is initial, the last vertex the
    goal."""
    expander = expansion.expander
    states, edges = [expander.initial_state()], []
    while True:
        state = states[-1]
        if state.phase == X.ExecutionPhase.INTERNAL:
            steps = expander.load_steps(state) + expander.choose_steps(state) + expander.control_steps(state)
            if [step.status for step in steps] == ["success"]:
                break
            step = next(step for step in steps if step.status in ("applied", "restored_caller"))
        else:
            matches = ((node, expander.matching_rule(state, node.label, node.node.state)) for node in expander.labeled_successors(state))
            node, rule = next((node, rule) for node, rule in matches if rule is not None)
            step = expander.apply(state, rule, node.label, node.node.state)
        taken = step.state_transition
        transition = None if taken is None else exec_probe.transition(taken.action, taken.cost)
        edges.append((len(states) - 1, len(states), exec_probe.edge_label(transition, step.rule)))
        states.append(step.target)
    last = len(states) - 1
    vertex_labels = [exec_probe.vertex_label(state, is_initial=i == 0, is_goal=i == last, is_alive=True) for i, state in enumerate(states)]
    return exec_probe.proof_graph(vertex_labels, edges)


@pytest.mark.parametrize("kind", ["ground", "lifted"])
def test_every_label_of_a_module_program_proof(kind):
    expansion = Expansion(kind)
    vertices, edges = labels(module_program_proof(expansion))
    dictionaries = every_table()
    references = [serialization.serialize(dictionaries, label) for label in vertices + edges]
    assert_every_reference_resolves(dictionaries)
    for label, reference in zip(vertices, references):
        assert row(dictionaries, reference) == {"execution_state": serialization.serialize(dictionaries, label.execution_state), **flags(label)}
    optional = lambda value: None if value is None else serialization.serialize(dictionaries, value)
    edge_rows = [row(dictionaries, reference) for reference in references[len(vertices) :]]
    assert edge_rows == [{"state_transition": optional(label.state_transition), "rule": optional(label.rule)} for label in edges]
    # Internal steps carry no transition, external ones do.
    assert {row["state_transition"] is None for row in edge_rows} == {True, False}
    for reference in {row["state_transition"] for row in edge_rows} - {None}:
        assert list(row(dictionaries, reference)) == ["action", "cost"]
    assert len(table(dictionaries, type(vertices[0]))) == len(set(vertices))


class Parts:
    """Labels to compare: sketch-proof labels over the ground gripper p1 task and its reference
    sketch, module-program proof labels over the reference program of the ground blocks4ops p3
    task, and the same kinds of parts from a second load of each task."""

    def __init__(self):
        self.sketch = [setting("ground") for _ in range(2)]
        self.expansions = [Expansion("ground") for _ in range(2)]
        self.graphs = [datasets.generate_ground_state_graph(context.search_context).get_forward_graph() for context, _, _ in self.sketch]

    def transition(self, load=0, edge=0):
        """A state-graph edge of the gripper task."""
        return labels(self.graphs[load])[1][edge]

    def state(self, load=0):
        return self.sketch[load][0].search_context.state_repository.get_initial_state()

    def rule(self, load=0, position=0):
        return self.sketch[load][1].get_rules()[position]

    def sketch_edge(self, load=0, cost=None, rule=0, rule_load=None):
        """rule None: an edge without a rule."""
        return ps_probe.edge_label(self.transition(load), None if rule is None else self.rule(load if rule_load is None else rule_load, rule), cost)

    def sketch_vertex(self, **flags):
        return ps_probe.vertex_label(self.state(), *(flags.get(flag, False) for flag in FLAGS))

    def step(self, load=0, cost=1.0):
        return exec_probe.transition(self.transition(load).action, cost)

    def program_rule(self, load=0, position=0):
        modules = self.expansions[load].program.get_modules()
        return [variant for module in modules for group in module.get_memory_transitions() for variant in group][position]

    def program_edge(self, transition=False, rule=False, cost=1.0):
        return exec_probe.edge_label(self.step(cost=cost) if transition else None, self.program_rule() if rule else None)

    def program_vertex(self, **flags):
        return exec_probe.vertex_label(self.expansions[0].expander.initial_state(), **flags)


@pytest.fixture(scope="module")
def parts():
    return Parts()


NAN = float("nan")
# (two labels, whether they are one row, whether they are equal in Python)
KEYS = {
    "sketch vertices made apart": (lambda p: (p.sketch_vertex(is_goal=True), p.sketch_vertex(is_goal=True)), True, True),
    "sketch vertices one flag apart": (lambda p: (p.sketch_vertex(), p.sketch_vertex(is_unsolvable=True)), False, False),
    "sketch edges with both zeros": (lambda p: (p.sketch_edge(cost=0.0), p.sketch_edge(cost=-0.0)), True, True),
    "sketch edges with two NaNs": (lambda p: (p.sketch_edge(cost=NAN), p.sketch_edge(cost=-NAN)), True, True),
    "sketch edges with NaN and a number": (lambda p: (p.sketch_edge(cost=NAN), p.sketch_edge(cost=1.0)), False, False),
    "sketch edges with other rules": (lambda p: (p.sketch_edge(rule=0), p.sketch_edge(rule=1)), False, False),
    "sketch edges without a rule": (lambda p: (p.sketch_edge(rule=None), p.sketch_edge(rule=None)), True, True),
    "sketch edges with and without a rule": (lambda p: (p.sketch_edge(rule=None), p.sketch_edge(rule=0)), False, False),
    # Equal binding, cost and rule; the actions are views into two loads of the task.
    "sketch edges of two formalism repositories": (lambda p: (p.sketch_edge(rule_load=0), p.sketch_edge(load=1, rule_load=0)), False, True),
    "sketch edges of two policy repositories": (lambda p: (p.sketch_edge(rule_load=0), p.sketch_edge(rule_load=1)), False, False),
    "transitions with both zeros": (lambda p: (p.step(cost=0.0), p.step(cost=-0.0)), True, True),
    "transitions with two NaNs": (lambda p: (p.step(cost=NAN), p.step(cost=-NAN)), True, True),
    "transitions with NaN and a number": (lambda p: (p.step(cost=NAN), p.step(cost=2.0)), False, False),
    "transitions of two formalism repositories": (lambda p: (p.step(), p.step(load=1)), False, False),
    "program edges with neither member": (lambda p: (p.program_edge(), p.program_edge()), True, True),
    "program edges with signed zero costs": (lambda p: (p.program_edge(True, True, 0.0), p.program_edge(True, True, -0.0)), True, True),
    "program edges with and without a rule": (lambda p: (p.program_edge(True), p.program_edge(True, True)), False, False),
    "program edges with only a transition, only a rule": (lambda p: (p.program_edge(True), p.program_edge(rule=True)), False, False),
    "program edges of two policy repositories": (
        lambda p: (exec_probe.edge_label(None, p.program_rule(0)), exec_probe.edge_label(None, p.program_rule(1))),
        False,
        False,
    ),
    "program vertices made apart": (lambda p: (p.program_vertex(is_alive=True), p.program_vertex(is_alive=True)), True, True),
    "program vertices one flag apart": (lambda p: (p.program_vertex(), p.program_vertex(is_initial=True)), False, False),
}


@pytest.mark.parametrize("make, one_row, equal", KEYS.values(), ids=KEYS.keys())
def test_one_row_per_key(parts, make, one_row, equal):
    first, second = make(parts)
    dictionaries = every_table()
    references = [serialization.serialize(dictionaries, label) for label in (first, second)]
    assert (references[0] == references[1]) == one_row
    assert len(table(dictionaries, type(first))) == (1 if one_row else 2)
    assert (first == second) == equal
    if equal:
        assert hash(first) == hash(second)


def test_ground_and_lifted_proof_graphs_share_the_edge_label_rows():
    ground, lifted = Expansion("ground"), Expansion("lifted")
    rule = next(variant for module in ground.program.get_modules() for group in module.get_memory_transitions() for variant in group)
    edges = [(0, 0, exec_probe.edge_label(None, rule)), (0, 0, exec_probe.edge_label())]
    graphs = [exec_probe.proof_graph([exec_probe.vertex_label(e.expander.initial_state())], edges) for e in (ground, lifted)]
    dictionaries = every_table()
    references = [[serialization.serialize(dictionaries, label) for label in sum(labels(graph), [])] for graph in graphs]
    assert references[0][1:] == references[1][1:]
    assert table(dictionaries, X.ModuleProgramProofEdgeLabel) == [
        {"state_transition": None, "rule": serialization.serialize(dictionaries, rule)},
        {"state_transition": None, "rule": None},
    ]
    assert len(table(dictionaries, X.GroundModuleProgramProofVertexLabel)) == len(table(dictionaries, X.LiftedModuleProgramProofVertexLabel)) == 1


def test_labels_without_members_or_with_selected_flags_need_no_other_table(parts):
    dictionaries = Dictionaries()
    serialization.register_table(dictionaries, X.ModuleProgramProofEdgeLabel, "edges", "e")
    serialization.register_table(
        dictionaries, X.GroundModuleProgramProofVertexLabel, "vertices", "v", fields=[X.GroundModuleProgramProofVertexLabel.Fields.is_goal]
    )
    serialization.register_table(dictionaries, B.GroundSketchProofVertexLabel, "sketch vertices", "s", fields=["is_initial", "is_alive"])
    assert serialization.serialize(dictionaries, parts.program_edge()) == "e0"
    assert serialization.serialize(dictionaries, parts.program_vertex(is_goal=True)) == "v0"
    assert serialization.serialize(dictionaries, parts.sketch_vertex(is_alive=True)) == "s0"
    assert table(dictionaries, X.ModuleProgramProofEdgeLabel) == [{"state_transition": None, "rule": None}]
    assert table(dictionaries, X.GroundModuleProgramProofVertexLabel) == [{"is_goal": True}]
    assert table(dictionaries, B.GroundSketchProofVertexLabel) == [{"is_initial": False, "is_alive": True}]
    assert X.GroundModuleProgramProofEdgeLabel.Fields is X.LiftedModuleProgramProofEdgeLabel.Fields is X.ModuleProgramProofEdgeLabel.Fields


@pytest.mark.parametrize(
    "make, registered, missing",
    [
        (lambda p: p.sketch_edge(), [B.SketchProofEdgeLabel], "talvo::datasets::StateGraphEdgeLabel"),
        (lambda p: p.program_edge(transition=True), [X.ModuleProgramProofEdgeLabel], "talvo::kr::ps::ext::ModuleProgramProofStateTransition"),
        (
            lambda p: p.program_edge(rule=True),
            [X.ModuleProgramProofEdgeLabel],
            "zub::View<zub::Index<talvo::kr::ps::Rule<talvo::kr::ExtFamilyTag> >",
        ),
        (
            lambda p: p.program_vertex(),
            [X.GroundModuleProgramProofVertexLabel],
            "zub::View<zub::Index<talvo::kr::ps::ext::ExecutionState<qel::GroundTag> >",
        ),
        (lambda p: p.sketch_vertex(), [], "talvo::kr::ps::base::SketchProofVertexLabel<qel::GroundTag>"),
    ],
)
def test_a_missing_table_fails_the_registry(parts, make, registered, missing):
    dictionaries = Dictionaries()
    for cls in registered:
        serialization.register_table(dictionaries, cls, "labels", "l")
    label = make(parts)
    with pytest.raises(ValueError, match="^" + UNREGISTERED) as error:
        serialization.serialize(dictionaries, label)
    assert str(error.value).removeprefix(UNREGISTERED).startswith(missing)
    assert dictionaries.failed
    with pytest.raises(RuntimeError, match=FAILED):
        serialization.serialize(dictionaries, label)
