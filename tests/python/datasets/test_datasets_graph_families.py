"""The graph classes of `datasets`: one family of five classes per label pair,
equivalence and state-graph families alike, with their names, label stores,
keep-alive rules and the dynamic graph's index reuse."""

import functools
import math
import sys

import _dataset_probe as probe
import pytest
from planning_helpers import Search, load
from vurevoz._vurevoz import datasets

NAN = math.nan
KINDS = ("Builder", "Static", "Backward", "Graph", "Dynamic")


def family_classes(prefix, stem):
    names = (f"{stem}Builder", f"Static{stem}", f"Backward{stem}View", stem, f"Dynamic{stem}")
    return dict(zip(KINDS, (getattr(datasets, prefix + name) for name in names)))


def equivalence_vertex(index, distance=None):
    label = datasets.EquivalenceVertexLabel() if distance is None else datasets.AnnotatedEquivalenceVertexLabel()
    label.state_vertex_index = index
    if distance is not None:
        label.goal_distance = distance
    return label


def equivalence_edge(index):
    label = datasets.EquivalenceEdgeLabel()
    label.state_edge_index = index
    return label


class Family:
    """A label pair with its five classes and makers of distinct labels.
    `vertex(i, d)` and `edge(i, d)` put the double d into the label where the
    label has a double (goal distance, cost) and ignore it otherwise."""

    def __init__(self, prefix, stem, vertex, edge, vertex_double, edge_double, keeps_graph_alive):
        self.name = prefix + stem
        self.classes = family_classes(prefix, stem)
        self.vertex, self.edge = vertex, edge
        self.vertex_double, self.edge_double = vertex_double, edge_double
        self.keeps_graph_alive = keeps_graph_alive


def state_family(kind, annotated):
    search = Search(load("gripper", "p1.pddl"), kind)
    states = [search.initial()]
    for state in states:
        states += [s for s, _ in search.successors(state).values() if s not in states]
    actions = search.generator.get_applicable_actions(states[0])
    if annotated:
        make = getattr(probe, f"{kind}_annotated_vertex_label")

        def vertex(i, distance=1.0):
            return make(states[i], distance, False, False, True, False)

    else:
        make = getattr(probe, f"{kind}_vertex_label")

        def vertex(i, distance=None):
            return make(states[i])

    def edge(i, cost=1.0):
        return probe.edge_label(actions[i], cost)

    stem = "AnnotatedStateGraph" if annotated else "StateGraph"
    return Family(kind.capitalize(), stem, vertex, edge, annotated, True, True)


def equivalence_family(annotated):
    def vertex(i, distance=1.0):
        return equivalence_vertex(i, distance if annotated else None)

    def edge(i, _=None):
        return equivalence_edge(i)

    stem = "AnnotatedEquivalenceGraph" if annotated else "EquivalenceGraph"
    return Family("", stem, vertex, edge, annotated, False, False)


FAMILY_MAKERS = {
    "EquivalenceGraph": lambda: equivalence_family(False),
    "AnnotatedEquivalenceGraph": lambda: equivalence_family(True),
    "GroundStateGraph": lambda: state_family("ground", False),
    "GroundAnnotatedStateGraph": lambda: state_family("ground", True),
    "LiftedStateGraph": lambda: state_family("lifted", False),
    "LiftedAnnotatedStateGraph": lambda: state_family("lifted", True),
}


@functools.cache
def make_family(name):
    return FAMILY_MAKERS[name]()


@pytest.fixture(params=list(FAMILY_MAKERS))
def family(request):
    return make_family(request.param)


# The families whose vertex or edge label holds a double (goal distance, cost).
FAMILIES_WITH_DOUBLE = [name for name in FAMILY_MAKERS if name != "EquivalenceGraph"]


@pytest.fixture(params=FAMILIES_WITH_DOUBLE)
def family_with_double(request):
    family = make_family(request.param)
    assert family.vertex_double or family.edge_double
    return family


def filled_builder(family):
    """Vertices 0-2 and the edges 1->0, 0->1, 2->2 (added in that order)."""
    builder = family.classes["Builder"]()
    for i in range(3):
        builder.add_vertex(family.vertex(i))
    builder.add_directed_edge(1, 0, family.edge(0))
    builder.add_directed_edge(0, 1, family.edge(1))
    builder.add_directed_edge(2, 2, family.edge(2))
    return builder


def test_state_and_equivalence_graph_names_are_registered_in_their_order():
    names = list(vars(datasets))

    def block(prefix, stem):
        return [prefix + n for n in (f"{stem}Builder", f"Static{stem}", f"Backward{stem}View", stem, f"Dynamic{stem}")]

    expected = (
        ["StateGraphGenerationOptions", "StateGraphEdgeLabel"]
        + [
            name
            for tag in ("Ground", "Lifted")
            for name in [f"{tag}StateGraphVertexLabel", f"{tag}AnnotatedStateGraphVertexLabel"]
            + block(tag, "StateGraph")
            + block(tag, "AnnotatedStateGraph")
            + [f"{tag}StateGraphGenerationResult"]
            + [f"{verb}_{tag.lower()}_state_graph{tail}" for verb, tail in (("generate", ""), ("generate", "_result"), ("annotate", ""))]
        ]
        + ["EquivalenceVertexLabel", "AnnotatedEquivalenceVertexLabel", "EquivalenceEdgeLabel"]
        + block("", "EquivalenceGraph")
        + block("", "AnnotatedEquivalenceGraph")
    )
    assert [name for name in names if name in expected] == expected


def test_builder_static_and_bidirectional_graphs_read_back_the_labels(family):
    builder = filled_builder(family)
    graph = family.classes["Graph"](builder)
    forward, backward = graph.get_forward_graph(), graph.get_backward_graph()
    assert type(forward) is family.classes["Static"] and type(backward) is family.classes["Backward"]
    static = family.classes["Static"](builder)
    for container in (builder, static, forward, backward):
        assert [container.get_vertex_property(v) for v in range(3)] == [family.vertex(v) for v in range(3)]
    # Edges renumbered source-major: 0->1, 1->0, 2->2.
    assert [(forward.get_source(e), forward.get_target(e)) for e in range(3)] == [(0, 1), (1, 0), (2, 2)]
    assert [forward.get_edge_property(e) for e in range(3)] == [family.edge(1), family.edge(0), family.edge(2)]
    assert backward.get_source(0) == 1 and list(backward.get_out_edge_indices(0)) == [1]
    assert str(graph) == str(forward) == str(static)
    assert forward.find_edge_cycle() == [0, 1] and builder.find_edge_cycle() == [1, 0]
    assert builder.get_num_vertices() == 3
    with pytest.raises(TypeError):
        family.classes["Backward"]()
    assert family.classes["Graph"]().get_forward_graph().get_num_vertices() == 0


def test_dynamic_graph_reuses_freed_indices(family):
    graph = family.classes["Dynamic"]()
    assert [graph.add_vertex(family.vertex(i)) for i in range(3)] == [0, 1, 2]
    edge = graph.add_directed_edge(2, 0, family.edge(0))
    graph.add_directed_edge(0, 2, family.edge(1))
    graph.remove_vertex(1)
    graph.remove_vertex(0)
    assert not graph.contains_edge(edge) and graph.get_in_degree(2) == 0
    assert [graph.add_vertex(family.vertex(i)) for i in (1, 0, 2)] == [0, 1, 3]
    assert graph.get_vertex_property(0) == family.vertex(1) and graph.get_vertex_property(3) == family.vertex(2)
    reused = graph.add_directed_edge(3, 0, family.edge(2))
    assert reused in (0, 1) and graph.get_edge_property(reused) == family.edge(2)
    graph.remove_edge(reused)
    assert graph.add_directed_edge(0, 0, family.edge(0)) == reused
    graph.clear()
    assert graph.get_num_vertices() == 0 and graph.add_vertex(family.vertex(0)) == 0


@pytest.mark.parametrize("kind", ["Builder", "Dynamic"])
def test_label_stores_keep_each_distinct_label_once(family, kind):
    graph = family.classes[kind]()
    for i in (0, 0, 1):
        graph.add_vertex(family.vertex(i))
    assert graph.get_vertex_property(0) == graph.get_vertex_property(1) != graph.get_vertex_property(2)
    assert graph.get_vertex_property(0) is not graph.get_vertex_property(1)


@pytest.mark.parametrize("kind", ["Builder", "Dynamic"])
def test_label_stores_keep_equal_doubles_once(family_with_double, kind):
    family = family_with_double
    # Equal doubles are one label: the first one stored is what reads back.
    pairs = [(-0.0, 0.0), (0.0, -0.0), (NAN, -NAN), (-NAN, NAN)]
    for first, second in pairs:
        graph = family.classes[kind]()
        if family.vertex_double:
            graph.add_vertex(family.vertex(0, first))
            graph.add_vertex(family.vertex(0, second))
            read = [graph.get_vertex_property(v).goal_distance for v in (0, 1)]
        else:
            graph.add_vertex(family.vertex(0))
            graph.add_directed_edge(0, 0, family.edge(0, first))
            graph.add_directed_edge(0, 0, family.edge(0, second))
            read = [graph.get_edge_property(e).cost for e in (0, 1)]
        assert [math.copysign(1.0, value) for value in read] == [math.copysign(1.0, first)] * 2
        assert all(math.isnan(value) for value in read) == math.isnan(first)
        if kind == "Builder":
            frozen = family.classes["Graph"](graph).get_forward_graph()
            if family.vertex_double:
                again = [frozen.get_vertex_property(v).goal_distance for v in (0, 1)]
            else:
                again = [frozen.get_edge_property(e).cost for e in (0, 1)]
            assert [math.copysign(1.0, value) for value in again] == [math.copysign(1.0, first)] * 2


def test_label_getters_keep_state_graphs_alive(family):
    graph = filled_builder(family)
    before = sys.getrefcount(graph)
    vertex, edge = graph.get_vertex_property(0), graph.get_edge_property(0)
    grown = sys.getrefcount(graph) - before
    assert grown == (2 if family.keeps_graph_alive else 0)
    del vertex, edge
    assert sys.getrefcount(graph) == before
    # Labels own their copies: clearing the graph leaves them whole.
    vertex, edge = graph.get_vertex_property(2), graph.get_edge_property(2)
    graph.clear()
    assert graph.get_num_vertices() == 0
    assert (vertex, edge) == (family.vertex(2), family.edge(2)) and str(vertex) == str(family.vertex(2))


def test_labels_and_builders_of_other_families_are_refused(family):
    builder = family.classes["Builder"]()
    builder.add_vertex(family.vertex(0))
    for other in (make_family(name) for name in FAMILY_MAKERS if name != family.name):
        with pytest.raises(TypeError):
            builder.add_vertex(other.vertex(0))
        if type(other.edge(0)) is not type(family.edge(0)):
            with pytest.raises(TypeError):
                builder.add_directed_edge(0, 0, other.edge(0))
        for kind in ("Static", "Graph"):
            with pytest.raises(TypeError):
                family.classes[kind](other.classes["Builder"]())
    assert builder.get_num_vertices() == 1 and builder.get_num_edges() == 0


def test_state_graph_dot_text_names_the_state(family):
    if not family.keeps_graph_alive:
        pytest.skip("equivalence labels print their indices, tested with the labels")
    builder = family.classes["Builder"]()
    builder.add_vertex(family.vertex(3))
    builder.add_vertex(family.vertex(0))
    builder.add_directed_edge(0, 1, family.edge(0))
    text = str(builder)
    index = family.vertex(3).state.get_index()
    assert f'  v0 [label="state={index}' in text
    action = str(family.edge(0).action)
    assert f'  v0 -> v1 [label="{action}\\ncost=1"];' in text
