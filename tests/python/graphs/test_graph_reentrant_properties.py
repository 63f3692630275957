"""Python code that runs inside an operation of the container holding it (a
property's `__eq__`, `__repr__` or release) and changes that container, and
reference cycles between containers and their properties."""

import gc
import re
import weakref

import pytest
from vurevoz import graphs

CHANGED = re.escape("The graph changed during an operation on it.")


def hostile_class():
    """A fresh property class whose instances all hash alike, compare by
    `value`, and whose `__eq__` first runs `action` once when one is set."""

    class Hostile:
        action = None

        def __init__(self, value):
            self.value = value

        def __hash__(self):
            return 7

        def __eq__(self, other):
            action, Hostile.action = Hostile.action, None
            if action is not None:
                action()
            return isinstance(other, Hostile) and other.value == self.value

    return Hostile


def assert_consistent(graph):
    """Every listed vertex and edge is readable and every edge joins listed vertices."""
    vertices = list(graph.get_vertex_indices())
    edges = list(graph.get_edge_indices())
    assert (len(vertices), len(edges)) == (graph.get_num_vertices(), graph.get_num_edges())
    for edge in edges:
        assert graph.get_source(edge) in vertices and graph.get_target(edge) in vertices
        graph.get_edge_property(edge)
    for vertex in vertices:
        graph.get_vertex_property(vertex)
        assert all(graph.get_source(edge) == vertex for edge in graph.get_out_edge_indices(vertex))
        assert all(graph.get_target(edge) == vertex for edge in graph.get_in_edge_indices(vertex))
    str(graph)


# Each operation compares a new property with a stored one of the same hash.
OPERATIONS = {
    "add_vertex": lambda graph, Hostile, a, b: graph.add_vertex(Hostile(1)),
    "add_directed_edge": lambda graph, Hostile, a, b: graph.add_directed_edge(a, b, Hostile(1)),
    "add_undirected_edge": lambda graph, Hostile, a, b: graph.add_undirected_edge(a, b, Hostile(1)),
    "StaticGraph": lambda graph, Hostile, a, b: graphs.StaticGraph(graph),
    "BidirectionalStaticGraph": lambda graph, Hostile, a, b: graphs.BidirectionalStaticGraph(graph),
}

# Changes that `__eq__` makes to the container; adding properties of the same
# hash interns into the very store being searched.
CHANGES = {
    "add": lambda graph, Hostile, a, b: [graph.add_vertex(Hostile(1000 + i)) for i in range(200)],
    "remove": lambda graph, Hostile, a, b: graph.remove_vertex(b),
    "clear": lambda graph, Hostile, a, b: graph.clear(),
}

CASES = [
    (container, operation, change)
    for container in (graphs.DynamicGraph, graphs.StaticGraphBuilder)
    for operation in OPERATIONS
    for change in CHANGES
    if (container is graphs.StaticGraphBuilder or operation not in ("StaticGraph", "BidirectionalStaticGraph"))
    and (container is graphs.DynamicGraph or change != "remove")
]


@pytest.mark.parametrize("container, operation, change", CASES, ids=[f"{c.__name__}-{o}-{ch}" for c, o, ch in CASES])
def test_a_change_by_a_comparison_stops_the_operation(container, operation, change):
    Hostile = hostile_class()
    graph = container()
    a = graph.add_vertex(Hostile(0))
    b = graph.add_vertex(Hostile(1))
    graph.add_directed_edge(a, b, Hostile(0))
    left_by_the_change = []

    def act():
        CHANGES[change](graph, Hostile, a, b)
        left_by_the_change.append((graph.get_num_vertices(), graph.get_num_edges()))

    Hostile.action = act
    with pytest.raises(RuntimeError, match=CHANGED):
        OPERATIONS[operation](graph, Hostile, a, b)
    assert left_by_the_change == [(graph.get_num_vertices(), graph.get_num_edges())]
    assert_consistent(graph)

    # Still usable: the next vertex and edge are added as usual.
    vertex = graph.add_vertex("fresh")
    graph.add_directed_edge(vertex, vertex, Hostile(2))
    assert_consistent(graph)
    if container is graphs.StaticGraphBuilder:
        frozen = graphs.StaticGraph(graph)
        assert (frozen.get_num_vertices(), frozen.get_num_edges()) == (graph.get_num_vertices(), graph.get_num_edges())


@pytest.mark.parametrize("container", [graphs.DynamicGraph, graphs.StaticGraphBuilder])
@pytest.mark.parametrize("change, left", [("add", (202, 0)), ("clear", (0, 0))])
def test_a_change_by_a_repr_stops_the_text(container, change, left):
    graph = container()

    class Changing:
        armed = True

        def __repr__(self):
            if Changing.armed:
                Changing.armed = False
                CHANGES[change](graph, hostile_class(), 0, 1)
            return "changing"

    graph.add_vertex(Changing())
    graph.add_vertex("b")
    with pytest.raises(RuntimeError, match=CHANGED):
        str(graph)
    assert (graph.get_num_vertices(), graph.get_num_edges()) == left
    assert_consistent(graph)


@pytest.mark.parametrize("container", [graphs.DynamicGraph, graphs.StaticGraphBuilder])
def test_properties_released_by_clear_see_an_empty_graph(container):
    graph = container()
    seen = []

    class Released:
        def __hash__(self):
            return 1

        def __del__(self):
            seen.append(graph.get_num_vertices())
            graph.add_vertex("added on release")

    graph.add_vertex(Released())
    graph.add_vertex("b")
    graph.add_directed_edge(0, 1)
    graph.clear()
    assert seen == [0]
    assert (graph.get_num_vertices(), graph.get_num_edges()) == (1, 0)
    assert_consistent(graph)


class Holder:
    """A hashable property that is given a reference to its graph."""

    graph = None


def mutable_cycle(container):
    """A container holding itself as a vertex property and, through an edge property, once more."""
    graph = container()
    graph.add_vertex(graph)
    holder = Holder()
    graph.add_directed_edge(0, 0, holder)
    holder.graph = graph
    return graph


def frozen_cycle(freeze):
    """A graph frozen from a builder whose vertex property is given the frozen graph."""
    holder = Holder()
    builder = graphs.StaticGraphBuilder()
    builder.add_vertex(holder)
    builder.add_directed_edge(0, 0, Holder())
    holder.graph = freeze(builder)
    return holder.graph


CYCLES = {
    "DynamicGraph": lambda: mutable_cycle(graphs.DynamicGraph),
    "StaticGraphBuilder": lambda: mutable_cycle(graphs.StaticGraphBuilder),
    "StaticGraph": lambda: frozen_cycle(graphs.StaticGraph),
    "BidirectionalStaticGraph": lambda: frozen_cycle(graphs.BidirectionalStaticGraph),
}


@pytest.mark.parametrize("make_cycle", CYCLES.values(), ids=CYCLES.keys())
def test_a_graph_and_a_property_referring_to_each_other_are_collected(make_cycle):
    reference = weakref.ref(make_cycle())
    gc.collect()
    assert reference() is None


def test_no_instance_is_reported_leaked_at_exit(run_python):
    done = run_python(
        """
        from vurevoz import graphs
        dynamic = graphs.DynamicGraph()
        dynamic.add_vertex(dynamic)
        builder = graphs.StaticGraphBuilder()
        builder.add_vertex(builder)
        class Holder:
            pass
        holder = Holder()
        builder.add_vertex(holder)
        holder.frozen = graphs.BidirectionalStaticGraph(builder)
        """
    )
    assert done.returncode == 0, done.stderr
    assert "leaked" not in done.stderr
