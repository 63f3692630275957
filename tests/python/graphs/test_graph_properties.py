"""Python-object properties: interning by Python equality and hash, and the
references the property stores hold."""

import gc
import math
import weakref

import pytest
from vurevoz import graphs

MUTABLE_CONTAINERS = [graphs.DynamicGraph, graphs.StaticGraphBuilder]


class Label:
    """A hashable object that can be weakly referenced."""

    def __init__(self, name):
        self.name = name

    def __hash__(self):
        return hash(self.name)

    def __eq__(self, other):
        return isinstance(other, Label) and self.name == other.name


class Colliding:
    """Equal hashes for all instances; equality can be made to fail."""

    fail = False

    def __hash__(self):
        return 42

    def __eq__(self, other):
        if Colliding.fail:
            raise ValueError("no comparison today")
        return self is other


@pytest.fixture(params=MUTABLE_CONTAINERS, ids=lambda cls: cls.__name__)
def graph(request):
    return request.param()


@pytest.mark.parametrize("first, second", [(1, 1.0), (1, True), ("a", "a"), ((1, 2), (1, 2))])
def test_equal_properties_share_the_first_stored_object(graph, first, second):
    graph.add_vertex(first)
    graph.add_vertex(second)
    assert graph.get_vertex_property(0) is first
    assert graph.get_vertex_property(1) is first


def test_nan_is_shared_only_by_the_same_object(graph):
    nan = float("nan")
    other_nan = float("nan")
    for prop in (nan, nan, other_nan):
        graph.add_vertex(prop)
    assert graph.get_vertex_property(1) is nan
    assert graph.get_vertex_property(2) is other_nan
    assert math.isnan(graph.get_vertex_property(2))


def test_default_property_is_none(graph):
    graph.add_vertex()
    graph.add_vertex(None)
    assert graph.get_vertex_property(0) is None
    assert graph.get_vertex_property(1) is None


def test_vertex_and_edge_properties_are_separate_stores(graph):
    vertex_label = "".join(["la", "bel"])
    edge_label = "".join(["lab", "el"])
    graph.add_vertex(vertex_label)
    graph.add_directed_edge(0, 0, edge_label)
    assert graph.get_vertex_property(0) is vertex_label
    assert graph.get_edge_property(0) is edge_label


@pytest.mark.parametrize("unhashable", [[], {}, {1}])
def test_unhashable_property_raises_type_error_and_adds_nothing(graph, unhashable):
    graph.add_vertex("a")
    with pytest.raises(TypeError, match="unhashable"):
        graph.add_vertex(unhashable)
    with pytest.raises(TypeError, match="unhashable"):
        graph.add_directed_edge(0, 0, unhashable)
    assert graph.get_num_vertices() == 1
    assert graph.get_num_edges() == 0
    assert graph.add_vertex() == 1


def test_failing_hash_raises_its_own_error(graph):
    class BadHash:
        def __hash__(self):
            raise KeyError("bad hash")

    with pytest.raises(KeyError, match="bad hash"):
        graph.add_vertex(BadHash())
    assert graph.get_num_vertices() == 0


def test_failing_equality_raises_and_leaves_the_graph_unchanged(graph):
    first = Colliding()
    graph.add_vertex(first)
    Colliding.fail = True
    try:
        with pytest.raises(ValueError, match="no comparison today"):
            graph.add_vertex(Colliding())
    finally:
        Colliding.fail = False
    assert graph.get_num_vertices() == 1
    second = Colliding()
    assert graph.add_vertex(second) == 1
    assert graph.get_vertex_property(1) is second


def test_many_distinct_properties_survive_the_store_growing(graph):
    labels = [Label(i) for i in range(1000)]
    for label in labels:
        graph.add_vertex(label)
    for label in labels:
        graph.add_vertex(Label(label.name))
    assert all(graph.get_vertex_property(i) is labels[i % 1000] for i in range(2000))


def test_the_store_holds_one_reference_until_clear(graph):
    label = Label("x")
    ref = weakref.ref(label)
    graph.add_vertex(label)
    graph.add_vertex(Label("x"))
    del label
    gc.collect()
    assert ref() is not None
    graph.clear()
    gc.collect()
    assert ref() is None


def test_removing_a_vertex_keeps_its_property_stored():
    graph = graphs.DynamicGraph()
    label = Label("kept")
    ref = weakref.ref(label)
    graph.add_vertex(label)
    del label
    graph.remove_vertex(0)
    gc.collect()
    assert ref() is not None
    graph.add_vertex(Label("kept"))
    assert graph.get_vertex_property(0) is ref()


def test_destroying_a_graph_releases_its_properties():
    graph = graphs.StaticGraphBuilder()
    label = Label("y")
    ref = weakref.ref(label)
    graph.add_vertex(label)
    frozen = graphs.BidirectionalStaticGraph(graph)
    del label, graph
    gc.collect()
    assert ref() is not None
    del frozen
    gc.collect()
    assert ref() is None
