"""The dynamic graph: index reuse, removals, checked look-ups and iterators
over its live tables."""

import gc
import re

import pytest
from algorithm_graphs import make_dynamic as make_graph
from vurevoz import graphs

MISSING = re.escape("phmap at(): lookup non-existent key")


def test_new_graph_is_empty():
    graph = graphs.DynamicGraph()
    assert graph.get_num_vertices() == 0
    assert graph.get_num_edges() == 0
    assert not graph.contains_vertex(0)
    assert list(graph.get_vertex_indices()) == []


def test_freed_indices_are_reused_most_recently_freed_first():
    graph = make_graph(5)
    graph.remove_vertex(1)
    graph.remove_vertex(3)
    assert [graph.add_vertex() for _ in range(3)] == [3, 1, 5]


def test_freed_edge_index_is_reused():
    graph = make_graph(2, [(0, 1), (1, 0), (0, 0)])
    graph.remove_edge(1)
    assert graph.add_directed_edge(1, 1) == 1
    assert (graph.get_source(1), graph.get_target(1)) == (1, 1)


def test_clear_numbers_from_zero_again():
    graph = make_graph(3, [(0, 1), (1, 2)])
    graph.remove_vertex(2)
    graph.clear()
    assert (graph.get_num_vertices(), graph.get_num_edges()) == (0, 0)
    assert graph.add_vertex() == 0
    assert graph.add_directed_edge(0, 0) == 0


def test_self_loop_counts_once_each_way_and_is_removed_once():
    graph = make_graph(2, [(0, 0), (0, 1)])
    assert (graph.get_out_degree(0), graph.get_in_degree(0)) == (2, 1)
    graph.remove_vertex(0)
    assert graph.get_num_edges() == 0
    assert graph.get_in_degree(1) == 0
    assert sorted([graph.add_directed_edge(1, 1), graph.add_directed_edge(1, 1)]) == [0, 1]


def test_parallel_edges_are_distinct():
    graph = make_graph(2, [(0, 1), (0, 1)])
    assert graph.get_successor_indices(0) == [1, 1]
    assert graph.get_predecessor_indices(1) == [0, 0]
    assert graph.get_out_degree(0) == 2
    assert sorted(graph.get_out_edge_indices(0)) == [0, 1]


def test_undirected_edge_is_two_directed_edges_with_one_property():
    graph = make_graph(2)
    label = "".join(["u", "v"])
    forward, backward = graph.add_undirected_edge(0, 1, label)
    assert (graph.get_source(forward), graph.get_target(forward)) == (0, 1)
    assert (graph.get_source(backward), graph.get_target(backward)) == (1, 0)
    assert graph.get_edge_property(forward) is graph.get_edge_property(backward) is label
    assert graph.add_undirected_edge(lhs=1, rhs=1) == (2, 3)


def test_removing_a_vertex_removes_every_incident_edge():
    graph = make_graph(4, [(0, 1), (1, 2), (2, 1), (1, 1), (3, 2)])
    graph.remove_vertex(1)
    assert [graph.contains_edge(e) for e in range(5)] == [False, False, False, False, True]
    assert graph.get_out_degree(0) == 0
    assert (graph.get_in_degree(2), graph.get_out_degree(2)) == (1, 0)
    assert sorted(graph.get_vertex_indices()) == [0, 2, 3]
    assert sorted(graph.get_edge_indices()) == [4]


@pytest.mark.parametrize(
    "call",
    [
        lambda g: g.get_source(9),
        lambda g: g.get_target(9),
        lambda g: g.get_edge_property(9),
        lambda g: g.get_vertex_property(9),
        lambda g: g.get_out_edge_indices(9),
        lambda g: g.get_in_edge_indices(9),
        lambda g: g.get_out_degree(9),
        lambda g: g.get_in_degree(9),
        lambda g: g.get_successor_indices(9),
        lambda g: g.get_predecessor_indices(9),
        lambda g: g.remove_vertex(9),
        lambda g: g.remove_edge(9),
        lambda g: g.add_directed_edge(0, 9),
        lambda g: g.add_directed_edge(9, 0),
        lambda g: g.add_undirected_edge(0, 9),
        lambda g: g.add_undirected_edge(9, 0),
    ],
)
def test_indices_not_in_the_graph_raise_and_change_nothing(call):
    graph = make_graph(2, [(0, 1)])
    graph.remove_edge(0)
    before = str(graph)
    with pytest.raises(IndexError, match=MISSING):
        call(graph)
    assert str(graph) == before
    # No index or property was used up by the failed call.
    assert graph.add_directed_edge(1, 0, "p") == 0
    assert graph.get_edge_property(0) == "p"
    assert graph.add_vertex() == 2


def test_removed_edge_is_gone():
    graph = make_graph(2, [(0, 1)])
    graph.remove_edge(0)
    assert not graph.contains_edge(0)
    with pytest.raises(IndexError, match=MISSING):
        graph.get_source(0)


@pytest.mark.parametrize("bad", [-1, 2**32, "0", 0.0])
def test_indices_must_be_32_bit_ints(bad):
    graph = make_graph(1)
    with pytest.raises(TypeError):
        graph.get_out_degree(bad)
    assert graph.add_vertex(-1) == 1
    assert graph.get_vertex_property(1) == -1


def test_keyword_arguments():
    graph = graphs.DynamicGraph()
    graph.add_vertex(property="v")
    assert graph.add_directed_edge(source=0, target=0) == 0
    assert graph.get_edge_property(edge=0) is None
    assert graph.contains_vertex(vertex=0) and graph.contains_edge(edge=0)


def test_orders_are_determined_by_contents_and_history():
    def build():
        graph = make_graph(50, [(i, (i * 7) % 50) for i in range(50)])
        for vertex in range(0, 50, 3):
            graph.remove_vertex(vertex)
        graph.add_vertex()
        return graph

    first, second = build(), build()
    assert str(first) == str(second)
    assert list(first.get_out_edge_indices(1)) == list(second.get_out_edge_indices(1))


ITERATORS = {
    "vertex": lambda g: g.get_vertex_indices(),
    "edge": lambda g: g.get_edge_indices(),
    "out": lambda g: g.get_out_edge_indices(0),
    "in": lambda g: g.get_in_edge_indices(1),
}

CHANGES = {
    "add_vertex": lambda g: g.add_vertex(),
    "add_edge": lambda g: g.add_directed_edge(1, 0),
    "remove_edge": lambda g: g.remove_edge(0),
    "remove_vertex": lambda g: g.remove_vertex(0),
    "clear": lambda g: g.clear(),
}


@pytest.mark.parametrize("make_iterator", ITERATORS.values(), ids=ITERATORS.keys())
@pytest.mark.parametrize("change", CHANGES.values(), ids=CHANGES.keys())
def test_iterator_raises_after_the_graph_changed(make_iterator, change):
    graph = make_graph(3, [(0, 1), (0, 1), (0, 2), (2, 1)])
    iterator = make_iterator(graph)
    next(iterator)
    change(graph)
    with pytest.raises(RuntimeError, match="changed during iteration"):
        next(iterator)
    with pytest.raises(RuntimeError, match="changed during iteration"):
        next(iterator)


def test_exhausted_iterator_keeps_stopping_even_after_a_change():
    graph = make_graph(1)
    iterator = graph.get_vertex_indices()
    assert list(iterator) == [0]
    graph.add_vertex()
    for _ in range(2):
        with pytest.raises(StopIteration):
            next(iterator)


def test_iterators_keep_the_graph_alive_and_return_themselves():
    graph = make_graph(2, [(0, 1)])
    iterators = [make(graph) for make in ITERATORS.values()]
    del graph
    gc.collect()
    assert [sorted(iter(it)) for it in iterators] == [[0, 1], [0], [0], [0]]
    assert all(iter(it) is it for it in iterators)


def test_iterator_class_names():
    graph = make_graph(2, [(0, 1)])
    assert type(graph.get_vertex_indices()).__name__ == "vertex index iterator"
    assert type(graph.get_edge_indices()).__name__ == "edge index iterator"
    assert type(graph.get_out_edge_indices(0)) is type(graph.get_in_edge_indices(0))
