"""Equivalence graphs over the state graphs of several tasks: every state its
own vertex under IDENTITY; under GI one vertex per isomorphism class of the
states' object graphs, decided exactly even where colour refinement cannot
tell two states apart."""

import gc
import re

import duvur
import pytest
from planning_helpers import PDDL, load
from vurevoz._vurevoz import datasets

KINDS = ("ground", "lifted")
GI = datasets.EquivalencePolicyMode.GI
IDENTITY = datasets.EquivalencePolicyMode.IDENTITY
SEARCH_TASKS = {"ground": duvur.GroundSearchTask, "lifted": duvur.LiftedSearchTask}

# Gripper with two balls, declared in another order and under other names.
RENAMED_GRIPPER = """
(define (problem gripper-renamed)
  (:domain gripper)
  (:objects blue red - ball west east - room)
  (:init (at-robby west) (free left) (free right) (at red west) (at blue west))
  (:goal (and (at blue east) (at red east))))
"""

# Gripper with two balls from another state, with the same goal.
CARRYING_GRIPPER = """
(define (problem gripper-carrying)
  (:domain gripper)
  (:objects rooma roomb - room ball1 ball2 - ball)
  (:init (at-robby roomb) (carry ball1 left) (free right) (at ball2 rooma))
  (:goal (and (at ball1 roomb) (at ball2 roomb))))
"""

# Six places joined in one cycle or in two triangles: every place has two
# neighbours either way, so colour refinement sees no difference.
RING_DOMAIN = """
(define (domain rings)
  (:requirements :strips)
  (:predicates (link ?x ?y) (done))
  (:action finish
    :parameters (?x)
    :precondition (link ?x ?x)
    :effect (done)))
"""


# Two lamps that only their power tells apart; the level counts the lamps on.
LAMP_DOMAIN = """
(define (domain lamps)
  (:requirements :strips :numeric-fluents)
  (:predicates (on ?l) (finished))
  (:functions (power ?l) (level))
  (:action switch-on
    :parameters (?l)
    :precondition (not (on ?l))
    :effect (and (on ?l) (increase (level) 1)))
  (:action finish
    :parameters ()
    :precondition (>= (level) 2)
    :effect (finished)))
"""


def lamp_problem(first, second):
    return f"""(define (problem lamps) (:domain lamps) (:objects a b)
      (:init (= (power a) {first}) (= (power b) {second}) (= (level) 0)) (:goal (finished)))"""


def ring_problem(name, cycles):
    links = " ".join(f"(link {a} {b}) (link {b} {a})" for cycle in cycles for a, b in zip(cycle, cycle[1:] + cycle[:1]))
    return f"(define (problem {name}) (:domain rings) (:objects p0 p1 p2 p3 p4 p5) (:init {links}) (:goal (done)))"


def task(kind, planning_task):
    if kind == "ground":
        planning_task = duvur.ground(planning_task)
    return SEARCH_TASKS[kind](planning_task)


def context(kind, planning_task):
    return getattr(datasets, f"{kind.capitalize()}TaskSearchContext")(task(kind, planning_task), duvur.ExecutionContext())


def gripper_context(kind, problem="p2.pddl"):
    return context(kind, load("gripper", problem))


def renamed_gripper_context(kind):
    domain = duvur.PlanningDomain.from_file(str(PDDL / "gripper" / "domain.pddl"))
    return context(kind, duvur.LiftedPlanningTask.from_text(domain, RENAMED_GRIPPER))


def carrying_gripper_context(kind):
    domain = duvur.PlanningDomain.from_file(str(PDDL / "gripper" / "domain.pddl"))
    return context(kind, duvur.LiftedPlanningTask.from_text(domain, CARRYING_GRIPPER))


def ring_contexts(kind):
    domain = duvur.PlanningDomain.from_text(RING_DOMAIN)
    cycle = ring_problem("cycle", [["p0", "p1", "p2", "p3", "p4", "p5"]])
    triangles = ring_problem("triangles", [["p0", "p1", "p2"], ["p3", "p4", "p5"]])
    return [context(kind, duvur.LiftedPlanningTask.from_text(domain, text)) for text in (cycle, triangles)]


def options(policy_mode=IDENTITY):
    made = datasets.EquivalenceGraphGenerationOptions()
    made.policy_mode = policy_mode
    return made


def generate(kind, contexts, policy_mode=IDENTITY, repository=None):
    return getattr(datasets, f"generate_{kind}_equivalence_graph")(contexts, options(policy_mode), repository)


def repository_for(contexts):
    return datasets.ColorRepositoryFactory().create(contexts[0].task)


def vertex_labels(result):
    forward = result.graph.get_forward_graph()
    return [forward.get_vertex_property(v) for v in range(forward.get_num_vertices())]


def state_graph(result, index):
    return result.get_state_graph_result(index).graph.get_forward_graph()


def state_of(result, label):
    return state_graph(result, label.state_graph_index).get_vertex_property(label.state_vertex_index).state


def edge_ends(result):
    """(source label, target label, edge label) of every equivalence edge, as tuples."""
    forward = result.graph.get_forward_graph()
    key = lambda label: (label.state_graph_index, label.state_vertex_index)
    return [
        (
            key(forward.get_vertex_property(forward.get_source(e))),
            key(forward.get_vertex_property(forward.get_target(e))),
            (forward.get_edge_property(e).state_graph_index, forward.get_edge_property(e).state_edge_index),
        )
        for e in range(forward.get_num_edges())
    ]


def ball_orbit_key(state, balls=("ball1", "ball2")):
    """The state's atoms (or its text's) up to swapping the two balls: equal
    exactly for the states that a symmetry of gripper with two balls maps
    onto each other."""
    atoms = re.findall(r"\(([^()]*)\)", str(state).split("fluent_atoms=")[1])

    def swapped(atom):
        return atom.replace(balls[0], "#").replace(balls[1], balls[0]).replace("#", balls[1])

    return min(tuple(sorted(atoms)), tuple(sorted(swapped(a) for a in atoms)))


# The renamed gripper's objects under the names of gripper with two balls.
ORIGINAL_NAMES = {"blue": "ball1", "red": "ball2", "west": "rooma", "east": "roomb"}


def gi_key(index, state):
    """Equal for the states of gripper with two balls, renamed or not, that GI holds equivalent:
    their atoms under the original names, up to swapping the balls."""
    return ball_orbit_key(re.sub(r"\b(blue|red|west|east)\b", lambda match: ORIGINAL_NAMES[match.group(1)], str(state)))


def identity_key(index, state):
    return index, state.get_index()


def classes_of(result, key):
    """The class of every state, by state graph and vertex: states of equal `key(graph index,
    state)` share one, numbered in order of their first state."""
    numbers = {}
    classes = []
    for i in range(result.get_num_state_graph_results()):
        graph = state_graph(result, i)
        classes.append([numbers.setdefault(key(i, graph.get_vertex_property(v).state), len(numbers)) for v in range(graph.get_num_vertices())])
    return classes


def edges_in_order_of_addition(result, classes, first_edge_per_pair):
    """(source class, target class, edge label) of an edge per state graph edge, the state graphs
    in turn and each one's edges in index order; only the first per pair of classes where
    `first_edge_per_pair`."""
    edges, joined = [], set()
    for i, of_graph in enumerate(classes):
        graph = state_graph(result, i)
        for e in range(graph.get_num_edges()):
            ends = (of_graph[graph.get_source(e)], of_graph[graph.get_target(e)])
            if not (first_edge_per_pair and ends in joined):
                joined.add(ends)
                edges.append((*ends, (i, e)))
    return edges


def first_states(classes):
    """(graph index, vertex) of the first state of each class, by class."""
    first = {}
    for i, of_graph in enumerate(classes):
        for v, state_class in enumerate(of_graph):
            first.setdefault(state_class, (i, v))
    return [first[state_class] for state_class in range(len(first))]


def built(result):
    """The equivalence graph's vertex labels and its (source, target, edge label) in index order."""
    forward = result.graph.get_forward_graph()
    vertices = [(l.state_graph_index, l.state_vertex_index) for l in vertex_labels(result)]
    edges = []
    for e in range(forward.get_num_edges()):
        label = forward.get_edge_property(e)
        edges.append((forward.get_source(e), forward.get_target(e), (label.state_graph_index, label.state_edge_index)))
    return vertices, edges


def test_options_defaults_and_the_state_graph_options_in_place():
    made = datasets.EquivalenceGraphGenerationOptions()
    assert made.state_graph_options.max_num_states == 4294967295
    assert made.state_graph_options.max_time is None
    assert made.policy_mode == IDENTITY
    inner = made.state_graph_options
    inner.max_num_states = 10
    assert made.state_graph_options.max_num_states == 10
    del made
    gc.collect()
    assert inner.max_num_states == 10
    replacement = datasets.StateGraphGenerationOptions()
    holder = datasets.EquivalenceGraphGenerationOptions()
    holder.state_graph_options = replacement
    replacement.max_num_states = 3
    assert holder.state_graph_options.max_num_states == 4294967295
    holder.policy_mode = GI
    assert holder.policy_mode == GI


@pytest.mark.parametrize("kind", KINDS)
def test_identity_is_the_disjoint_union_of_the_state_graphs(kind):
    contexts = (gripper_context(kind, "p1.pddl"), gripper_context(kind))
    repository = repository_for(contexts)
    result = generate(kind, contexts, IDENTITY, repository)
    assert type(result).__name__ == f"{kind.capitalize()}EquivalenceGraphConstructionResult"
    assert type(result.graph) is datasets.EquivalenceGraph
    assert result.get_num_state_graph_results() == 2
    sizes = [(state_graph(result, i).get_num_vertices(), state_graph(result, i).get_num_edges()) for i in range(2)]
    assert sizes == [(8, 24), (28, 104)]
    labels = [(l.state_graph_index, l.state_vertex_index) for l in vertex_labels(result)]
    assert labels == [(i, v) for i in range(2) for v in range(sizes[i][0])]
    # Every edge joins the vertices of its own state graph's ends.
    for source, target, (i, e) in edge_ends(result):
        graph = state_graph(result, i)
        assert source == (i, graph.get_source(e)) and target == (i, graph.get_target(e))
    assert sorted(edge for _, _, edge in edge_ends(result)) == [(i, e) for i in range(2) for e in range(sizes[i][1])]
    assert repository.num_colors == 0


@pytest.mark.parametrize("kind", KINDS)
def test_gi_merges_a_task_with_its_renaming_state_for_state(kind):
    contexts = [gripper_context(kind), renamed_gripper_context(kind)]
    identity = generate(kind, contexts, IDENTITY)
    assert identity.graph.get_forward_graph().get_num_vertices() == 56
    merged = generate(kind, contexts, GI)
    alone = generate(kind, contexts[:1], GI)
    assert merged.graph.get_forward_graph().get_num_vertices() == alone.graph.get_forward_graph().get_num_vertices() == 16
    # Every class has its representative in the first task, and so do the edges.
    assert {l.state_graph_index for l in vertex_labels(merged)} == {0}
    assert merged.graph.get_forward_graph().get_num_edges() == alone.graph.get_forward_graph().get_num_edges()
    assert edge_ends(merged) == edge_ends(alone)


@pytest.mark.parametrize("kind", KINDS)
def test_gi_on_gripper_merges_exactly_the_states_that_swap_the_balls(kind):
    result = generate(kind, [gripper_context(kind)], GI)
    everything = state_graph(result, 0)
    orbits = {ball_orbit_key(everything.get_vertex_property(v).state) for v in range(everything.get_num_vertices())}
    representatives = [ball_orbit_key(state_of(result, label)) for label in vertex_labels(result)]
    assert len(representatives) == len(set(representatives)) == len(orbits) == 16
    # One edge per pair of classes that a transition joins: the first in order.
    first = {}
    for e in range(everything.get_num_edges()):
        ends = (
            ball_orbit_key(everything.get_vertex_property(everything.get_source(e)).state),
            ball_orbit_key(everything.get_vertex_property(everything.get_target(e)).state),
        )
        first.setdefault(ends, (0, e))
    assert sorted(edge for _, _, edge in edge_ends(result)) == sorted(first.values())


@pytest.mark.parametrize("kind", KINDS)
@pytest.mark.parametrize(
    "policy_mode, make_contexts, key, max_num_states, sources_out_of_order",
    [
        (IDENTITY, lambda kind: [gripper_context(kind, "p1.pddl"), gripper_context(kind)], identity_key, None, False),
        (GI, lambda kind: [gripper_context(kind), renamed_gripper_context(kind)], gi_key, None, False),
        # The second task's first states fall into classes of the first task's, with edges
        # between classes that the first task's ten states do not join.
        (GI, lambda kind: [gripper_context(kind), carrying_gripper_context(kind)], gi_key, 10, True),
    ],
)
def test_the_vertices_and_edges_are_numbered_as_the_classes_and_the_state_graph_edges_come(
    kind, policy_mode, make_contexts, key, max_num_states, sources_out_of_order
):
    """A vertex per class in order of its first state, labelled with that state; an edge per state
    graph edge (under GI the first between each pair of classes), numbered source-major and per
    source in the order of the state graphs and their edges."""
    made = options(policy_mode)
    if max_num_states is not None:
        made.state_graph_options.max_num_states = max_num_states
    result = getattr(datasets, f"generate_{kind}_equivalence_graph")(make_contexts(kind), made)
    classes = classes_of(result, key)
    in_order_of_addition = edges_in_order_of_addition(result, classes, policy_mode == GI)
    source_major = sorted(in_order_of_addition, key=lambda edge: edge[0])
    assert (source_major != in_order_of_addition) == sources_out_of_order
    assert built(result) == (first_states(classes), source_major)


@pytest.mark.parametrize("kind", KINDS)
def test_gi_keeps_apart_states_that_colour_refinement_cannot_tell_apart(kind):
    cycle, triangles = ring_contexts(kind)
    repository = repository_for([cycle])
    alone = generate(kind, [cycle], GI, repository)
    colors = repository.num_colors
    assert alone.graph.get_forward_graph().get_num_vertices() == 1 and colors > 0
    # The triangles add no colour: refinement gives both the same certificate.
    both = generate(kind, [cycle, triangles], GI, repository)
    assert repository.num_colors == colors
    assert [(l.state_graph_index, l.state_vertex_index) for l in vertex_labels(both)] == [(0, 0), (1, 0)]
    # The same task twice is one class.
    twice = generate(kind, [cycle, ring_contexts(kind)[0]], GI, repository)
    assert twice.graph.get_forward_graph().get_num_vertices() == 1


@pytest.mark.parametrize("kind", KINDS)
@pytest.mark.parametrize("powers, classes", [((1, 1), 4), ((1, 2), 5)])
def test_gi_tells_states_apart_by_function_values(kind, powers, classes):
    """Equal powers make the two lamps interchangeable (one lamp on is one
    class), unequal ones do not."""
    domain = duvur.PlanningDomain.from_text(LAMP_DOMAIN)
    lamps = context(kind, duvur.LiftedPlanningTask.from_text(domain, lamp_problem(*powers)))
    result = generate(kind, [lamps], GI)
    assert state_graph(result, 0).get_num_vertices() == 5
    assert result.graph.get_forward_graph().get_num_vertices() == classes


@pytest.mark.parametrize("kind", KINDS)
def test_a_repository_keeps_its_colours_and_the_same_call_gives_the_same_graph(kind):
    contexts = [gripper_context(kind)]
    repository = repository_for(contexts)
    first = generate(kind, contexts, GI, repository)
    colors = repository.num_colors
    assert colors > 0
    second = generate(kind, contexts, GI, repository)
    assert repository.num_colors == colors
    without = generate(kind, contexts, GI, None)
    default = getattr(datasets, f"generate_{kind}_equivalence_graph")(contexts, options(GI))
    assert str(first.graph) == str(second.graph) == str(without.graph) == str(default.graph)
    assert repository.num_colors == colors


@pytest.mark.parametrize("kind", KINDS)
def test_ground_and_lifted_find_the_same_classes(kind):
    other = "lifted" if kind == "ground" else "ground"
    for domain, problem in (("blocks3ops", "p3.pddl"), ("delivery", "p1.pddl"), ("spanner", "p1.pddl")):
        counts = []
        for k in (kind, other):
            result = generate(k, [context(k, load(domain, problem))], GI)
            counts.append((result.graph.get_forward_graph().get_num_vertices(), result.graph.get_forward_graph().get_num_edges()))
        assert counts[0] == counts[1]


@pytest.mark.parametrize("kind", KINDS)
def test_arguments_sequences_and_defaults(kind):
    function = getattr(datasets, f"generate_{kind}_equivalence_graph")
    other = "lifted" if kind == "ground" else "ground"
    contexts = (gripper_context(kind, "p1.pddl"),)
    assert function(contexts).get_num_state_graph_results() == 1
    assert function(contexts=list(contexts), options=options(GI), color_repository=None).graph.get_forward_graph().get_num_vertices() == 8
    for wrong in ([gripper_context(other, "p1.pddl")], [contexts[0], gripper_context(other, "p1.pddl")], contexts[0]):
        with pytest.raises(TypeError):
            function(wrong)
    with pytest.raises(TypeError):
        function(contexts, datasets.StateGraphGenerationOptions())
    with pytest.raises(TypeError):
        function(contexts, options(), datasets.ColorRepositoryFactory())
    empty = function([], options(GI))
    assert empty.get_num_state_graph_results() == 0
    assert empty.graph.get_forward_graph().get_num_vertices() == 0


@pytest.mark.parametrize("kind", KINDS)
@pytest.mark.parametrize("policy_mode", [IDENTITY, GI])
def test_incomplete_contexts_are_refused_before_anything_is_generated(kind, policy_mode):
    function = getattr(datasets, f"generate_{kind}_equivalence_graph")
    complete = gripper_context(kind, "p1.pddl")
    incomplete = gripper_context(kind, "p1.pddl")
    incomplete.successor_generator = None
    for contexts in ([getattr(datasets, f"{kind.capitalize()}TaskSearchContext")()], [complete, incomplete], [complete, None]):
        with pytest.raises(ValueError, match="^Task search context is incomplete.$"):
            function(contexts, options(policy_mode))


@pytest.mark.parametrize("kind", KINDS)
def test_state_graph_results_by_index_and_what_keeps_a_result_alive(kind):
    result = generate(kind, [gripper_context(kind, "p1.pddl"), gripper_context(kind)], GI)
    count = result.get_num_state_graph_results()
    assert [result.get_state_graph_result(i).graph.get_forward_graph().get_num_vertices() for i in range(count)] == [8, 28]
    assert result.get_state_graph_result(1).status == duvur.SearchStatus.COMPLETED
    for index in (count, count + 5):
        with pytest.raises(IndexError, match="^State graph result index is out of range.$"):
            result.get_state_graph_result(index)
    for index in (-1, 2**64):
        with pytest.raises(TypeError):
            result.get_state_graph_result(index)

    graph = result.graph
    second = result.get_state_graph_result(1)
    del result
    gc.collect()
    labels = [graph.get_forward_graph().get_vertex_property(v) for v in range(graph.get_forward_graph().get_num_vertices())]
    assert {l.state_graph_index for l in labels} == {0, 1}
    states = second.graph.get_forward_graph()
    assert all(states.get_vertex_property(v).state.get_index() == v for v in range(states.get_num_vertices()))


def test_labels_outlive_contexts_tasks_and_repository():
    contexts = [gripper_context("ground"), renamed_gripper_context("ground")]
    repository = repository_for(contexts)
    result = generate("ground", contexts, GI, repository)
    del contexts, repository
    gc.collect()
    representatives = [str(state_of(result, label)) for label in vertex_labels(result)]
    assert len(set(representatives)) == 16 and all("ball1" in text for text in representatives)
    renamed = state_graph(result, 1)
    assert any("blue" in str(renamed.get_vertex_property(v).state) for v in range(renamed.get_num_vertices()))
