"""The proof status and labels, the proof graphs, results, options and execution steps of the
module-program search in `kr.ps.ext`.

Labels, graphs, steps and results are made with the `_exec_probe` test extension over the
execution states of the reference program on blocks4ops table4 (blocks a, b, c, d on the table)."""

import gc
import math
from datetime import timedelta

import _exec_probe as exec_probe
import pytest
from search_helpers import planning_task, task_context
from vurevoz._vurevoz import datasets, kr

X = kr.ps.ext
TAGS = ["Ground", "Lifted"]
PER_TAG = ["ModuleProgramProofVertexLabel", "ModuleProgramProofGraph", "ModuleProgramProofResults", "ModuleProgramSearchOptions", "ModuleProgramExecutionStep"]
OUTCOMES = [
    "success",
    "applied",
    "restored_caller",
    "failure",
    "no_applicable_action",
    "malformed_call",
    "search_failure",
    "out_of_time",
    "out_of_states",
    "cycle",
]


class Setting:
    """A task context of `kind` with the reference program interned in its Ext repository, the
    program's initial execution state, a later one, the actions applicable in the initial
    planning state and the first rule of the program's entry module."""

    def __init__(self, kind):
        self.task = planning_task("blocks4ops", "table4.pddl")
        self.context = task_context(kind, self.task)
        repository = self.context.domain_context.ext_repository
        self.program = X.dl.ModuleFactory.create_vashe_et_al_icaps2024_program(self.task.domain, repository)
        search = self.context.search_context
        s0 = search.state_repository.get_initial_state()
        self.actions = {str(action): action for action in search.successor_generator.get_applicable_actions(s0)}
        self.initial = exec_probe.execution_state(self.context, self.program)
        self.later = exec_probe.execution_state(self.context, self.program, phase=X.ExecutionPhase.EXTERNAL)
        self.rule = self.program.get_entry_module().get_memory_transitions()[0][0]

    def transition(self, action="(pick-up a)", cost=1.0):
        return exec_probe.transition(self.actions[action], cost)


@pytest.fixture(scope="module")
def ground():
    return Setting("ground")


@pytest.fixture(scope="module")
def lifted():
    return Setting("lifted")


def test_the_shared_edge_label_class_and_the_proof_status():
    # The order of registration is checked with the execution records'.
    assert X.GroundModuleProgramProofEdgeLabel is X.LiftedModuleProgramProofEdgeLabel is X.ModuleProgramProofEdgeLabel
    status = X.ModuleProgramProofStatus
    assert [(m.name, m.value) for m in status] == [("SUCCESS", 0), ("FAILURE", 1), ("OUT_OF_TIME", 2), ("OUT_OF_STATES", 3)]
    assert status.OUT_OF_STATES.value == 3 and status.SUCCESS != 0 and status.__doc__ is None
    for cls in [X.ModuleProgramProofStateTransition, X.ModuleProgramProofEdgeLabel] + [
        getattr(X, tag + name) for tag in TAGS for name in PER_TAG[:1] + PER_TAG[2:3] + PER_TAG[4:]
    ]:
        with pytest.raises(TypeError):
            cls()


def label_pairs():
    """(name, lhs maker, rhs maker, equal, lhs < rhs) over a setting `s`."""
    nan, one = (lambda s: s.transition(cost=math.nan)), (lambda s: s.transition(cost=1.0))
    edge = exec_probe.edge_label
    vertex = exec_probe.vertex_label
    return [
        ("nan costs", nan, nan, True, False),
        ("signed zeros", lambda s: s.transition(cost=0.0), lambda s: s.transition(cost=-0.0), True, False),
        ("number before nan", one, nan, False, True),
        ("cost orders after action", lambda s: s.transition("(pick-up a)", 5.0), lambda s: s.transition("(pick-up b)", 1.0), False, True),
        ("empty edge labels", lambda s: edge(), lambda s: edge(), True, False),
        ("no transition first, whatever the rule", lambda s: edge(rule=s.rule), lambda s: edge(one(s)), False, True),
        ("no rule first", lambda s: edge(one(s)), lambda s: edge(one(s), s.rule), False, True),
        ("transitions before rules", lambda s: edge(nan(s), s.rule), lambda s: edge(one(s)), False, False),
        ("unsolvable last", lambda s: vertex(s.initial), lambda s: vertex(s.initial, is_unsolvable=True), False, True),
        ("state index first", lambda s: vertex(s.initial, True, True, True, True), lambda s: vertex(s.later), False, True),
        ("equal flags", lambda s: vertex(s.later, is_goal=True), lambda s: vertex(s.later, is_goal=True), True, False),
    ]


@pytest.mark.parametrize("name, make_lhs, make_rhs, equal, less", label_pairs(), ids=[pair[0] for pair in label_pairs()])
def test_label_equality_order_and_hash(ground, name, make_lhs, make_rhs, equal, less):
    lhs, rhs = make_lhs(ground), make_rhs(ground)
    assert (lhs == rhs, lhs != rhs) == (equal, not equal)
    assert (lhs < rhs, rhs > lhs, lhs >= rhs) == (less, less, not less)
    assert (rhs < lhs) == (not equal and not less) and (lhs <= rhs) == (equal or less)
    if equal:
        assert hash(lhs) == hash(rhs)


def test_label_texts_members_and_foreign_operands(ground):
    transition = ground.transition()
    assert str(transition) == repr(transition) == "action=(pick-up a) cost=1"
    assert str(ground.transition("(pick-up c)", 2.5)) == "action=(pick-up c) cost=2.5"
    assert str(transition.action) == "(pick-up a)" and transition.cost == 1.0

    empty = exec_probe.edge_label()
    assert hash(empty) == 0x296BCC16F5 and empty.state_transition is None and empty.rule is None
    assert str(exec_probe.edge_label(transition)) == repr(exec_probe.edge_label(transition)) == "rule=<none>"
    with_rule = exec_probe.edge_label(transition, ground.rule)
    assert str(with_rule) == f"rule={ground.rule.get_symbol()}" and with_rule.rule == ground.rule
    assert type(with_rule.state_transition) is X.ModuleProgramProofStateTransition and with_rule.state_transition == transition

    label = exec_probe.vertex_label(ground.initial, is_initial=True, is_alive=True)
    assert str(label) == repr(label) == "state=0 module=blocks initial=true goal=false alive=true unsolvable=false"
    assert label.execution_state == ground.initial and label.state.get_index() == 0
    assert label.state == ground.context.search_context.state_repository.get_initial_state()
    assert (label.is_initial, label.is_goal, label.is_alive, label.is_unsolvable) == (True, False, True, False)

    for lhs, rhs in [(transition, empty), (empty, label), (label, transition), (label, 1)]:
        assert (lhs == rhs) is False and lhs != rhs
        with pytest.raises(TypeError):
            lhs < rhs

    read = (with_rule.state_transition, with_rule.rule, label.execution_state, label.state)
    del with_rule, label, transition
    gc.collect()
    assert str(read[0]) == "action=(pick-up a) cost=1" and read[1] == ground.rule and read[2] == ground.initial and read[3].get_index() == 0


@pytest.mark.parametrize(
    "num_vertices, edges, cycle",
    [
        (2, [(0, 1)], []),
        (2, [(0, 1), (1, 0)], [0, 1]),
        (3, [(0, 1), (1, 2), (2, 1)], [1, 2]),
        (2, [(0, 1), (1, 1)], [1]),
        (2, [(0, 1), (0, 1), (1, 0)], [0, 2]),
        (4, [(0, 1), (1, 0), (2, 3), (3, 2)], [0, 1]),
        (3, [(1, 2), (2, 1)], [0, 1]),
        (4, [(0, 1), (0, 2), (1, 3), (2, 3)], []),
    ],
)
def test_find_edge_cycle(ground, num_vertices, edges, cycle):
    labels = [exec_probe.vertex_label(ground.initial)] * num_vertices
    graph = exec_probe.proof_graph(labels, [(s, t, exec_probe.edge_label()) for s, t in edges])
    assert graph.find_edge_cycle() == cycle == graph.find_edge_cycle()


@pytest.mark.parametrize("tag", TAGS)
def test_proof_graph_reads(ground, lifted, tag):
    setting = ground if tag == "Ground" else lifted
    cls = getattr(X, f"{tag}ModuleProgramProofGraph")
    assert cls.find_edge_cycle.__doc__.endswith("Return one closed path of edge indices, or an empty list if acyclic.")
    empty = cls()
    assert (empty.get_num_vertices(), empty.get_num_edges(), list(empty.get_vertex_indices()), list(empty.get_edge_indices()), empty.find_edge_cycle()) == (
        0,
        0,
        [],
        [],
        [],
    )

    labels = [exec_probe.vertex_label(setting.initial, is_initial=True), exec_probe.vertex_label(setting.later, is_goal=True)]
    parallel = exec_probe.edge_label(setting.transition(), setting.rule)
    graph = exec_probe.proof_graph(labels, [(0, 1, parallel), (0, 1, exec_probe.edge_label())])
    assert type(graph) is cls and (graph.get_num_vertices(), graph.get_num_edges()) == (2, 2)
    assert (graph.get_out_degree(0), list(graph.get_out_edge_indices(0)), graph.get_successor_indices(0)) == (2, [0, 1], [1, 1])
    assert (graph.get_out_degree(1), list(graph.get_out_edge_indices(1)), graph.get_successor_indices(1)) == (0, [], [])
    assert (graph.get_source(1), graph.get_target(1)) == (0, 1)
    with pytest.raises(IndexError, match=r"^Vertex index 5 is out of range for a graph with 2 vertices\.$"):
        graph.get_vertex_property(5)
    with pytest.raises(IndexError, match=r"^Edge index 4 is out of range for a graph with 2 edges\.$"):
        graph.get_source(4)
    for method in ("get_out_degree", "get_out_edge_indices", "get_successor_indices"):
        with pytest.raises(IndexError):
            getattr(graph, method)(2)
    with pytest.raises(TypeError):
        graph.get_target(-1)

    vertex = graph.get_vertex_property(1)
    assert type(vertex) is getattr(X, f"{tag}ModuleProgramProofVertexLabel") and vertex == labels[1] and vertex is not graph.get_vertex_property(1)
    edge, iterator = graph.get_edge_property(0), graph.get_out_edge_indices(0)
    del graph
    gc.collect()
    assert vertex.is_goal and vertex.execution_state == setting.later and edge == parallel and list(iterator) == [0, 1]


@pytest.mark.parametrize("tag", TAGS)
def test_options(ground, tag):
    cls = getattr(X, f"{tag}ModuleProgramSearchOptions")
    options = cls()
    assert (options.universal, options.classifier, options.max_num_states, options.max_time, options.random_seed, options.shuffle_choice_points) == (
        False,
        None,
        4294967295,
        None,
        0,
        False,
    )
    for name, refused, accepted in [
        ("max_num_states", [4294967296, -1, 1.0, None], [0, 4294967295]),
        ("random_seed", [2**64, -1, None], [2**64 - 1]),
        ("universal", [1, None, "True"], [True]),
        ("shuffle_choice_points", [0, None], [True]),
    ]:
        for value in accepted:
            setattr(options, name, value)
            assert getattr(options, name) == value
        for value in refused:
            with pytest.raises(TypeError):
                setattr(options, name, value)
            assert getattr(options, name) == accepted[-1]
        assert getattr(cls, name).fset.__nb_signature__[0][0].startswith("def (self, arg: ")

    assert cls.max_time.fget.__doc__.splitlines()[0] == "(self) -> datetime.timedelta | None"
    assert cls.max_time.fset.__doc__ == "(self, value: datetime.timedelta | None) -> None"
    late = "The call returns after max_time by the time that the step under way, making the results and freeing"
    assert late in cls.max_time.__doc__ and late in cls.__doc__
    options.max_time = timedelta(seconds=1.5)
    assert options.max_time == timedelta(seconds=1.5)
    for refused, error in [(timedelta(days=999999999), ValueError), (float("inf"), ValueError), (float("nan"), ValueError), ("x", TypeError)]:
        with pytest.raises(error):
            options.max_time = refused
        assert options.max_time == timedelta(seconds=1.5)
    options.max_time = 0.25
    assert options.max_time == timedelta(microseconds=250000)
    options.max_time = None
    assert options.max_time is None

    domain = ground.task.domain
    make = lambda symbol: kr.uns.dl.parse_classifier(
        f"(:classifier (:symbol {symbol}) (:features) (:expression (or)))", domain, ground.context.domain_context.uns_repository
    )
    assert cls.classifier.fset.__nb_signature__[0][0] == "def (self, arg: vurevoz._vurevoz.kr.uns.Classifier | None, /) -> None"
    options.classifier = make("first")
    assert type(options.classifier) is kr.uns.Classifier and "(:symbol first)" in str(options.classifier)
    with pytest.raises(TypeError):
        options.classifier = ground.rule
    assert "(:symbol first)" in str(options.classifier)
    options.classifier = None
    assert options.classifier is None
    # Every classifier assigned stays alive with the options, also after another replaced it.
    options.classifier = make("second")
    kept = options.classifier
    options.classifier = None
    gc.collect()
    assert "(:symbol second)" in str(kept)


@pytest.mark.parametrize("tag", TAGS)
def test_results(ground, lifted, tag):
    setting = ground if tag == "Ground" else lifted
    status = X.ModuleProgramProofStatus
    graph_class = getattr(X, f"{tag}ModuleProgramProofGraph")
    for member in status:
        results = exec_probe.results(member, graph_class())
        assert results.status == member and results.is_successful() == (member == status.SUCCESS)
    assert type(getattr(X, f"{tag}ModuleProgramProofResults").is_successful) is not property and callable(results.is_successful)
    assert (results.plan, results.choice_depth, results.deadend_states, results.num_choice_points) == (None, None, [], 0)

    labels = [exec_probe.vertex_label(setting.initial, is_initial=True), exec_probe.vertex_label(setting.later)]
    graph = exec_probe.proof_graph(labels, [(0, 1, exec_probe.edge_label()), (1, 0, exec_probe.edge_label())])
    s0 = setting.context.search_context.state_repository.get_initial_state()
    results = exec_probe.results(
        status.SUCCESS,
        graph,
        plan=s0,
        deadend_states=[1],
        open_states=[0, 1],
        cycle=[0, 1],
        choice_depth=3,
        num_choice_points=4,
        num_binding_attempts=5,
        num_backtracks=6,
    )
    assert graph.get_num_vertices() == 0
    assert (results.open_states, results.cycle, results.choice_depth, results.num_choice_points, results.num_binding_attempts, results.num_backtracks) == (
        [0, 1],
        [0, 1],
        3,
        4,
        5,
        6,
    )
    first, second = results.deadend_states, results.deadend_states
    assert first == second == [1] and first is not second
    first.append(7)
    assert results.deadend_states == [1]

    shared = results.graph
    assert type(shared) is graph_class and results.graph is shared and shared.find_edge_cycle() == [0, 1]
    plan = results.plan
    del results
    gc.collect()
    assert shared.get_vertex_property(0).is_initial and plan.start_node.state == s0 and plan.length == 0


@pytest.mark.parametrize("tag", TAGS)
def test_execution_steps(ground, lifted, tag):
    setting = ground if tag == "Ground" else lifted
    for outcome, name in enumerate(OUTCOMES):
        assert exec_probe.step(outcome, setting.initial).status == name
    with pytest.raises(ValueError, match=r"^invalid ModuleProgramOutcome$"):
        exec_probe.step(10, setting.initial).status

    plain = exec_probe.step(3, setting.later)
    assert (plain.state_transition, plain.rule) == (None, None)
    step = exec_probe.step(1, setting.later, setting.actions["(pick-up b)"], 2.0, setting.rule)
    assert type(step) is getattr(X, f"{tag}ModuleProgramExecutionStep")
    assert [name for name in vars(type(step)) if not name.startswith("__")] == ["status", "target", "state_transition", "rule"]
    transition, rule, target = step.state_transition, step.rule, step.target
    assert type(transition) is datasets.StateGraphEdgeLabel and str(transition.action) == "(pick-up b)" and transition.cost == 2.0
    assert type(target) is getattr(X, f"{tag}ExecutionState") and target == setting.later and step.target is not target
    del step
    gc.collect()
    assert rule == setting.rule and target.phase == X.ExecutionPhase.EXTERNAL and transition.cost == 2.0
