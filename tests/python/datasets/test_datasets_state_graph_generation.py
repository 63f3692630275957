"""State-graph generation and annotation through the datasets library: the
graph holds exactly the reachable states and transitions, bounds cut it with a
status that says so, and annotation gives exact goal distances and flags."""

import collections
import datetime
import gc
import heapq
import math

import _dataset_probe as probe
import duvur
import pytest
from planning_helpers import load
from search_helpers import gripper_problem, planning_task
from vurevoz._vurevoz import datasets

INF = math.inf
Status = duvur.SearchStatus
CostMode = datasets.StateGraphCostMode
KINDS = ("ground", "lifted")
SEARCH_TASKS = {"ground": duvur.GroundSearchTask, "lifted": duvur.LiftedSearchTask}
NODES = {"ground": duvur.GroundNode, "lifted": duvur.LiftedNode}


def make_context(kind, domain, problem, task=None):
    if task is None:
        planning_task = load(domain, problem)
        if kind == "ground":
            planning_task = duvur.ground(planning_task)
        task = SEARCH_TASKS[kind](planning_task)
    return getattr(datasets, f"{kind.capitalize()}TaskSearchContext")(task, duvur.ExecutionContext())


def generate(kind, context, options=None, result=False):
    function = getattr(datasets, f"generate_{kind}_state_graph" + ("_result" if result else ""))
    return function(context) if options is None else function(context, options)


def annotate(kind, context, graph, cost_mode):
    return getattr(datasets, f"annotate_{kind}_state_graph")(context, graph, cost_mode)


def options(max_num_states=None, max_time=None):
    made = datasets.StateGraphGenerationOptions()
    if max_num_states is not None:
        made.max_num_states = max_num_states
    made.max_time = max_time
    return made


def out_edges(forward, vertex):
    return [(e, forward.get_target(e), forward.get_edge_property(e)) for e in forward.get_out_edge_indices(vertex)]


def transitions(graph):
    forward = graph.get_forward_graph()
    return collections.Counter((str(label.action), label.cost) for v in range(forward.get_num_vertices()) for _, _, label in out_edges(forward, v))


FIXTURES = [
    ("gripper", "p1.pddl", 8),
    ("gripper", "p2.pddl", 28),
    ("blocks3ops", "p3.pddl", 13),
    ("blocks4ops", "p3.pddl", 22),
    ("spanner", "p1.pddl", 6),
    ("delivery", "p1.pddl", 16),
    ("line", "p1.pddl", 5),
    ("line", "p2.pddl", 150),
    ("switches", "p1.pddl", 16),
    ("features", "p1.pddl", None),
]


@pytest.mark.parametrize("domain, problem, expected_states", FIXTURES)
def test_generated_graphs_hold_exactly_the_reachable_states_and_transitions(domain, problem, expected_states):
    sizes = {}
    for kind in KINDS:
        context = make_context(kind, domain, problem)
        result = generate(kind, context, result=True)
        assert result.status == Status.COMPLETED
        graph = result.graph
        assert type(graph) is getattr(datasets, f"{kind.capitalize()}StateGraph")
        forward = graph.get_forward_graph()
        states = [forward.get_vertex_property(v).state for v in range(forward.get_num_vertices())]
        assert len(set(states)) == len(states) and states[0] == context.state_repository.get_initial_state()
        for vertex, state in enumerate(states):
            assert str(forward.get_vertex_property(vertex)) == f"state={state.get_index()}"
            # Every transition of the state, found independently, is an edge to its successor's vertex.
            expected = collections.Counter(
                (str(n.label), n.node.state.get_index(), n.node.metric)
                for n in context.successor_generator.get_labeled_successor_nodes(NODES[kind](state, 0.0))
            )
            found = collections.Counter((str(label.action), states[target].get_index(), label.cost) for _, target, label in out_edges(forward, vertex))
            assert found == expected
        # Discovery order: every vertex but the first is reached from an earlier one.
        assert all(any(forward.get_target(e) == v for u in range(v) for e in forward.get_out_edge_indices(u)) for v in range(1, len(states)))
        contents = collections.Counter(frozenset(state.get_fluent_atoms()) for state in states)
        sizes[kind] = (len(states), forward.get_num_edges(), transitions(graph), contents)
    assert sizes["ground"] == sizes["lifted"]
    if expected_states is not None:
        assert sizes["ground"][0] == expected_states


@pytest.mark.parametrize("kind", KINDS)
def test_graphs_results_and_labels_outlive_their_context(kind):
    context = make_context(kind, "gripper", "p1.pddl")
    result = generate(kind, context, result=True)
    graph = generate(kind, context)
    first, second = result.graph, result.graph
    assert str(first) == str(second)
    label = graph.get_forward_graph().get_vertex_property(3)
    edge = graph.get_backward_graph().get_edge_property(0)
    texts = (str(label), str(edge), str(first))
    del context, result, graph, second
    gc.collect()
    assert (str(label), str(edge), str(first)) == texts
    assert label.state.get_index() == int(texts[0].removeprefix("state="))
    assert first.get_forward_graph().get_num_vertices() == 8


@pytest.mark.parametrize("kind", KINDS)
@pytest.mark.parametrize(
    "bounds, vertices, status",
    [
        ({}, 13, Status.COMPLETED),
        ({"max_num_states": 13}, 13, Status.COMPLETED),
        ({"max_num_states": 12}, 12, Status.OUT_OF_STATES),
        ({"max_num_states": 5}, 5, Status.OUT_OF_STATES),
        ({"max_num_states": 1}, 1, Status.OUT_OF_STATES),
        ({"max_num_states": 0}, 0, Status.OUT_OF_STATES),
        ({"max_time": datetime.timedelta(0)}, 1, Status.OUT_OF_TIME),
        ({"max_time": datetime.timedelta(seconds=-1)}, 1, Status.OUT_OF_TIME),
        ({"max_time": datetime.timedelta(hours=1)}, 13, Status.COMPLETED),
    ],
)
def test_bounds_cut_the_graph_and_the_status_says_so(kind, bounds, vertices, status):
    context = make_context(kind, "blocks3ops", "p3.pddl")
    result = generate(kind, context, options(**bounds), result=True)
    forward = result.graph.get_forward_graph()
    assert (forward.get_num_vertices(), result.status) == (vertices, status)
    assert all(forward.get_target(e) < vertices for e in range(forward.get_num_edges()))
    assert generate(kind, context, options(**bounds)).get_forward_graph().get_num_vertices() == vertices
    if status == Status.OUT_OF_STATES and vertices > 0:
        # The cut graph keeps the transitions among its states that were found first.
        full = generate(kind, make_context(kind, "blocks3ops", "p3.pddl")).get_forward_graph()
        assert forward.get_num_edges() < full.get_num_edges()


@pytest.mark.parametrize("kind", KINDS)
@pytest.mark.parametrize("through", ["state graph", "equivalence graph"])
def test_max_time_stops_an_expansion_of_thousands_of_successors(kind, through):
    """Gripper with 3,000 balls: the initial state, made within about a millisecond, has 6,002
    successors, whose making takes over 10 ms. The clock was read only before each expansion, so
    that the first one always ran to its end (6,002 edges)."""
    lifted_task = planning_task(problem_text=gripper_problem(3000))
    task = SEARCH_TASKS[kind](duvur.ground(lifted_task) if kind == "ground" else lifted_task)
    context = make_context(kind, None, None, task)
    bounds = options(max_time=datetime.timedelta(milliseconds=5))
    if through == "state graph":
        result = generate(kind, context, bounds, result=True)
    else:
        equivalence_options = datasets.EquivalenceGraphGenerationOptions()
        equivalence_options.state_graph_options = bounds
        result = getattr(datasets, f"generate_{kind}_equivalence_graph")([context], equivalence_options).get_state_graph_result(0)
    forward = result.graph.get_forward_graph()
    assert result.status == Status.OUT_OF_TIME
    assert forward.get_num_edges() < 6002
    assert forward.get_num_vertices() == 1 + len({forward.get_target(e) for e in range(forward.get_num_edges())} - {0})


def test_options_read_and_write_their_bounds():
    made = datasets.StateGraphGenerationOptions()
    assert made.max_num_states == 4294967295 and made.max_time is None
    made.max_time = datetime.timedelta(seconds=1.5)
    assert made.max_time == datetime.timedelta(seconds=1.5)
    made.max_time = 2.5
    assert made.max_time == datetime.timedelta(seconds=2.5)
    made.max_time = None
    assert made.max_time is None
    for refused in (1, "1", [1]):
        with pytest.raises(TypeError):
            made.max_time = refused
    # 64-bit nanoseconds span about 292 years; what lies beyond is refused
    # rather than wrapped into a budget that has passed at once.
    longest = datetime.timedelta(days=106751, seconds=85636, microseconds=854775)
    for kept in (longest, -longest, 9.2e9, -9.2e9):
        made.max_time = kept
        assert made.max_time == (kept if isinstance(kept, datetime.timedelta) else datetime.timedelta(seconds=kept))
    for refused in (longest + datetime.timedelta(microseconds=1), datetime.timedelta.max, datetime.timedelta.min, 9.3e9, -1e300, math.inf, math.nan):
        with pytest.raises(ValueError):
            made.max_time = refused
        assert made.max_time == datetime.timedelta(seconds=-9.2e9)
    made.max_time = None
    for refused in (-1, 2**32, 1.0):
        with pytest.raises(TypeError):
            made.max_num_states = refused
    made.max_num_states = 0
    assert made.max_num_states == 0 and made.max_time is None


def place(label):
    """The place of a line-fixture state: its one fluent atom "(at p)"."""
    (atom,) = label.state.get_fluent_atoms()
    return atom.removeprefix("(at ").removesuffix(")")


@pytest.mark.parametrize("kind", KINDS)
@pytest.mark.parametrize(
    "cost_mode, distances",
    [
        (CostMode.UNIT_COST, {"p0": 3, "p1": 2, "p2": 1, "p3": 0, "trap": INF}),
        (CostMode.ACTION_COST, {"p0": 9, "p1": 7, "p2": 4, "p3": 0, "trap": INF}),
    ],
)
def test_annotation_of_a_line_checked_by_hand(kind, cost_mode, distances):
    context = make_context(kind, "line", "p1.pddl")
    graph = generate(kind, context)
    text = str(graph)
    annotated = annotate(kind, context, graph, cost_mode)
    assert type(annotated) is getattr(datasets, f"{kind.capitalize()}AnnotatedStateGraph")
    assert str(graph) == text
    forward = annotated.get_forward_graph()
    labels = {place(label): label for label in map(forward.get_vertex_property, range(forward.get_num_vertices()))}
    assert {name: label.goal_distance for name, label in labels.items()} == distances
    flags = {name: (label.is_initial, label.is_goal, label.is_alive, label.is_unsolvable) for name, label in labels.items()}
    assert flags == {
        "p0": (True, False, True, False),
        "p1": (False, False, True, False),
        "p2": (False, False, True, False),
        "p3": (False, True, False, False),
        "trap": (False, False, False, True),
    }
    assert str(labels["trap"]).split("\n")[1:] == ["goal_distance=inf", "initial=false", "goal=false", "alive=false", "unsolvable=true"]


def independent_goal_distances(context, graph, cost_mode):
    """Dijkstra from the goal states (by the task's own goal test) over the reversed edges."""
    forward = graph.get_forward_graph()
    n = forward.get_num_vertices()
    distances = [INF] * n
    frontier = []
    for v in range(n):
        if context.task.is_goal(forward.get_vertex_property(v).state):
            distances[v] = 0.0
            frontier.append((0.0, v))
    predecessors = collections.defaultdict(list)
    for e in range(forward.get_num_edges()):
        cost = forward.get_edge_property(e).cost if cost_mode == CostMode.ACTION_COST else 1.0
        predecessors[forward.get_target(e)].append((forward.get_source(e), cost))
    while frontier:
        distance, v = heapq.heappop(frontier)
        if distance > distances[v]:
            continue
        for u, cost in predecessors[v]:
            if distance + cost < distances[u]:
                distances[u] = distance + cost
                heapq.heappush(frontier, (distances[u], u))
    return distances


@pytest.mark.parametrize("kind", KINDS)
@pytest.mark.parametrize("domain, problem", [("gripper", "p2.pddl"), ("blocks4ops", "p3.pddl"), ("features", "p1.pddl"), ("delivery", "p1.pddl")])
@pytest.mark.parametrize("cost_mode", [CostMode.UNIT_COST, CostMode.ACTION_COST])
def test_annotation_agrees_with_an_independent_search(kind, domain, problem, cost_mode):
    context = make_context(kind, domain, problem)
    graph = generate(kind, context)
    forward = graph.get_forward_graph()
    annotated = annotate(kind, context, graph, cost_mode).get_forward_graph()
    assert (annotated.get_num_vertices(), annotated.get_num_edges()) == (forward.get_num_vertices(), forward.get_num_edges())
    expected = independent_goal_distances(context, graph, cost_mode)
    for v, distance in enumerate(expected):
        label = annotated.get_vertex_property(v)
        assert label.state == forward.get_vertex_property(v).state
        assert label.goal_distance == distance
        assert label.is_initial == (v == 0)
        assert label.is_goal == (distance == 0 and context.task.is_goal(label.state))
        assert (label.is_alive, label.is_unsolvable) == (not label.is_goal and distance < INF, distance == INF)
    for e in range(forward.get_num_edges()):
        assert (annotated.get_source(e), annotated.get_target(e)) == (forward.get_source(e), forward.get_target(e))
        assert annotated.get_edge_property(e) == forward.get_edge_property(e)


@pytest.mark.parametrize("kind", KINDS)
def test_annotation_of_a_graph_from_another_context_of_the_same_task(kind):
    context = make_context(kind, "gripper", "p1.pddl")
    other = make_context(kind, None, None, task=context.task)
    annotated = annotate(kind, context, generate(kind, other), CostMode.UNIT_COST).get_forward_graph()
    assert [annotated.get_vertex_property(v).is_initial for v in range(annotated.get_num_vertices())] == [True] + [False] * 7


@pytest.mark.parametrize("kind", KINDS)
def test_containers_keep_each_label_with_its_own_repository(kind):
    # Two initial states with the same number in different repositories: only
    # the repository tells their labels apart.
    label = getattr(probe, f"{kind}_vertex_label")
    first, second = (label(make_context(kind, *task).state_repository.get_initial_state()) for task in (("gripper", "p1.pddl"), ("blocks3ops", "p3.pddl")))
    assert first != second
    builder = getattr(datasets, f"{kind.capitalize()}StateGraphBuilder")()
    dynamic = getattr(datasets, f"{kind.capitalize()}DynamicStateGraph")()
    for graph in (builder, dynamic):
        vertices = [graph.add_vertex(vertex_label) for vertex_label in (first, second, first, second)]
        assert [graph.get_vertex_property(v) for v in vertices] == [first, second, first, second]
    frozen = getattr(datasets, f"{kind.capitalize()}StateGraph")(builder).get_forward_graph()
    assert [frozen.get_vertex_property(v) for v in range(4)] == [first, second, first, second]


@pytest.mark.parametrize("kind", KINDS)
def test_annotation_refuses_costs_that_are_negative_or_not_numbers(kind):
    context = make_context(kind, "gripper", "p1.pddl")
    start = context.state_repository.get_initial_state()
    action = context.successor_generator.get_applicable_actions(start)[0]
    for cost in (-1.0, math.nan):
        builder = getattr(datasets, f"{kind.capitalize()}StateGraphBuilder")()
        builder.add_vertex(getattr(probe, f"{kind}_vertex_label")(start))
        builder.add_directed_edge(0, 0, probe.edge_label(action, cost))
        graph = getattr(datasets, f"{kind.capitalize()}StateGraph")(builder)
        with pytest.raises(ValueError, match="negative or not a number"):
            annotate(kind, context, graph, CostMode.ACTION_COST)
        assert annotate(kind, context, graph, CostMode.UNIT_COST).get_forward_graph().get_vertex_property(0).is_unsolvable


@pytest.mark.parametrize("kind", KINDS)
def test_annotation_refuses_states_of_another_task(kind):
    context = make_context(kind, "gripper", "p1.pddl")
    graph = generate(kind, make_context(kind, "blocks3ops", "p3.pddl"))
    with pytest.raises(ValueError, match="another task"):
        annotate(kind, context, graph, CostMode.UNIT_COST)


def test_ground_and_lifted_arguments_do_not_mix():
    ground, lifted = make_context("ground", "gripper", "p1.pddl"), make_context("lifted", "gripper", "p1.pddl")
    ground_graph, lifted_graph = generate("ground", ground), generate("lifted", lifted)
    for call in (
        lambda: datasets.generate_ground_state_graph(lifted),
        lambda: datasets.generate_lifted_state_graph_result(ground),
        lambda: datasets.generate_ground_state_graph(None),
        lambda: datasets.generate_ground_state_graph(ground, None),
        lambda: datasets.annotate_ground_state_graph(ground, lifted_graph, CostMode.UNIT_COST),
        lambda: datasets.annotate_lifted_state_graph(ground, lifted_graph, CostMode.UNIT_COST),
        lambda: datasets.annotate_ground_state_graph(ground, ground_graph, 7),
        lambda: datasets.annotate_ground_state_graph(
            ground, datasets.annotate_ground_state_graph(ground, ground_graph, CostMode.UNIT_COST), CostMode.UNIT_COST
        ),
    ):
        with pytest.raises(TypeError):
            call()


@pytest.mark.parametrize("kind", KINDS)
def test_incomplete_contexts_are_refused(kind):
    full = make_context(kind, "gripper", "p1.pddl")
    graph = generate(kind, full)
    empty = getattr(datasets, f"{kind.capitalize()}TaskSearchContext")()
    emptied = make_context(kind, "gripper", "p1.pddl")
    emptied.state_repository = None
    for context in (empty, emptied):
        for call in (
            lambda: generate(kind, context),
            lambda: generate(kind, context, result=True),
            lambda: annotate(kind, context, graph, CostMode.UNIT_COST),
        ):
            with pytest.raises(ValueError, match="Task search context is incomplete."):
                call()


def test_arguments_by_keyword_and_the_result_class():
    context = make_context("ground", "gripper", "p1.pddl")
    result = datasets.generate_ground_state_graph_result(context=context, options=options(max_num_states=3))
    assert type(result) is datasets.GroundStateGraphGenerationResult and result.status == Status.OUT_OF_STATES
    graph = datasets.generate_ground_state_graph(options=options(), context=context)
    annotated = datasets.annotate_ground_state_graph(cost_mode=CostMode.UNIT_COST, graph=graph, context=context)
    assert annotated.get_forward_graph().get_num_vertices() == 8
    with pytest.raises(TypeError):
        datasets.GroundStateGraphGenerationResult()
    with pytest.raises(AttributeError):
        result.status = Status.COMPLETED
