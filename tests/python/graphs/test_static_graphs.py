"""The static graph builder, the static graph, its backward view and the
bidirectional graph."""

import gc

import pytest
from vurevoz import graphs


def make_builder(num_vertices, edges=(), props=None):
    builder = graphs.StaticGraphBuilder()
    for _ in range(num_vertices):
        builder.add_vertex()
    for i, (source, target) in enumerate(edges):
        builder.add_directed_edge(source, target, None if props is None else props[i])
    return builder


def test_builder_hands_out_dense_indices():
    builder = graphs.StaticGraphBuilder()
    assert [builder.add_vertex() for _ in range(3)] == [0, 1, 2]
    assert [builder.add_directed_edge(s, t) for s, t in [(2, 0), (0, 0), (1, 2)]] == [0, 1, 2]
    assert builder.add_undirected_edge(0, 1) == (3, 4)


def test_builder_adjacency_lists_keep_the_order_of_addition():
    builder = make_builder(3, [(0, 2), (0, 1), (0, 2), (0, 0), (1, 0)])
    out_edges = builder.get_out_edge_indices(0)
    assert type(out_edges) is list and out_edges == [0, 1, 2, 3]
    assert builder.get_successor_indices(0) == [2, 1, 2, 0]
    assert builder.get_in_edge_indices(0) == [3, 4]
    assert builder.get_predecessor_indices(0) == [0, 1]
    assert (builder.get_out_degree(0), builder.get_in_degree(0)) == (4, 2)


def test_builder_adjacency_read_between_additions_stays_current():
    builder = make_builder(2, [(0, 1)])
    assert (builder.get_out_edge_indices(0), builder.get_in_edge_indices(1)) == ([0], [0])
    builder.add_directed_edge(1, 1)
    assert (builder.get_out_edge_indices(1), builder.get_in_edge_indices(1)) == ([1], [0, 1])
    assert builder.add_vertex() == 2
    assert (builder.get_in_degree(2), builder.get_predecessor_indices(1)) == (0, [0, 1])
    frozen_before = graphs.StaticGraph(builder)
    builder.add_directed_edge(2, 0)
    frozen_after = graphs.StaticGraph(builder)
    assert (frozen_before.get_num_edges(), list(frozen_after.get_out_edge_indices(2))) == (2, [2])
    builder.clear()
    builder.add_vertex()
    assert (builder.get_out_edge_indices(0), builder.get_in_edge_indices(0)) == ([], [])
    with pytest.raises(IndexError):
        builder.get_in_edge_indices(1)


def test_builder_clear_and_range_iterators_fixed_when_made():
    builder = make_builder(2, [(0, 1)])
    vertices, edges = builder.get_vertex_indices(), builder.get_edge_indices()
    builder.add_vertex()
    builder.add_directed_edge(2, 2)
    assert (list(vertices), list(edges)) == ([0, 1], [0])
    builder.clear()
    assert (builder.get_num_vertices(), builder.get_num_edges()) == (0, 0)
    assert builder.add_vertex() == 0


def test_freezing_renumbers_edges_source_major():
    builder = make_builder(2, [(1, 0), (0, 1)], props=["one-zero", "zero-one"])
    graph = graphs.StaticGraph(builder)
    assert [(graph.get_source(e), graph.get_target(e)) for e in range(2)] == [(0, 1), (1, 0)]
    assert [graph.get_edge_property(e) for e in range(2)] == ["zero-one", "one-zero"]
    # The builder is only read.
    assert (builder.get_source(0), builder.get_target(0)) == (1, 0)
    assert builder.get_edge_property(0) == "one-zero"


def test_static_graph_out_edges_are_contiguous_runs():
    builder = make_builder(4, [(2, 0), (0, 1), (2, 3), (0, 1), (3, 3)])
    graph = graphs.StaticGraph(builder)
    assert [list(graph.get_out_edge_indices(v)) for v in range(4)] == [[0, 1], [], [2, 3], [4]]
    assert graph.get_successor_indices(0) == [1, 1]
    assert [graph.get_out_degree(v) for v in range(4)] == [2, 0, 2, 1]
    assert (list(graph.get_vertex_indices()), list(graph.get_edge_indices())) == ([0, 1, 2, 3], [0, 1, 2, 3, 4])


def test_static_graph_shares_equal_properties():
    builder = graphs.StaticGraphBuilder()
    label = "".join(["s", "hared"])
    builder.add_vertex(label)
    builder.add_vertex("".join(["sha", "red"]))
    graph = graphs.StaticGraph(builder)
    assert graph.get_vertex_property(0) is graph.get_vertex_property(1) is label


def test_empty_static_graphs():
    for graph in (graphs.StaticGraph(), graphs.StaticGraph(graphs.StaticGraphBuilder())):
        assert (graph.get_num_vertices(), graph.get_num_edges()) == (0, 0)
        assert list(graph.get_vertex_indices()) == []
    bidirectional = graphs.BidirectionalStaticGraph()
    for half in (bidirectional.get_forward_graph(), bidirectional.get_backward_graph()):
        assert (half.get_num_vertices(), half.get_num_edges()) == (0, 0)


def test_backward_view_reverses_every_edge():
    builder = make_builder(3, [(0, 2), (1, 2), (2, 0)], props=["a", "b", "c"])
    view = graphs.BidirectionalStaticGraph(builder).get_backward_graph()
    assert list(view.get_out_edge_indices(2)) == [0, 1]
    assert view.get_successor_indices(2) == [0, 1]
    assert [view.get_out_degree(v) for v in range(3)] == [1, 0, 2]
    assert (view.get_source(2), view.get_target(2)) == (0, 2)
    assert [view.get_edge_property(e) for e in range(3)] == ["a", "b", "c"]
    assert (view.get_num_vertices(), view.get_num_edges()) == (3, 3)


def test_backward_view_self_loop_is_its_own_successor():
    view = graphs.BidirectionalStaticGraph(make_builder(2, [(1, 1), (0, 1)])).get_backward_graph()
    # Freezing numbers 0 -> 1 as edge 0 and the loop as edge 1.
    assert view.get_successor_indices(1) == [0, 1]


def test_bidirectional_graph_answers_both_directions():
    graph = graphs.BidirectionalStaticGraph(make_builder(3, [(0, 1), (1, 2)], props=["x", "y"]))
    forward, backward = graph.get_forward_graph(), graph.get_backward_graph()
    assert forward.get_successor_indices(1) == [2]
    assert backward.get_successor_indices(1) == [0]
    assert [forward.get_edge_property(e) for e in range(2)] == [backward.get_edge_property(e) for e in range(2)]
    assert type(forward) is graphs.StaticGraph and type(backward) is graphs.BackwardStaticGraphView


def test_parts_and_iterators_keep_their_owner_alive():
    graph = graphs.BidirectionalStaticGraph(make_builder(2, [(0, 1)], props=["edge"]))
    backward = graph.get_backward_graph()
    forward = graph.get_forward_graph()
    out_edges = forward.get_out_edge_indices(0)
    del graph
    gc.collect()
    assert backward.get_edge_property(0) == "edge"
    assert list(backward.get_out_edge_indices(1)) == [0]
    del forward
    gc.collect()
    assert list(out_edges) == [0]
    assert type(out_edges).__name__ == "out edge index iterator"


def test_index_iterator_classes_are_named_by_what_they_go_over():
    graph = graphs.BidirectionalStaticGraph(make_builder(2, [(0, 1)]))
    # Edge ranges first: an edge iterator made before any vertex iterator must not name the vertex ones.
    for container in (make_builder(2, [(0, 1)]), graph.get_forward_graph(), graph.get_backward_graph()):
        assert [type(i).__name__ for i in (container.get_edge_indices(), container.get_vertex_indices())] == ["edge index iterator", "vertex index iterator"]
    assert type(graph.get_forward_graph().get_out_edge_indices(0)).__name__ == "out edge index iterator"


CHECKED_CALLS = {
    "builder.add_directed_edge": lambda b, g, v: b.add_directed_edge(0, 2),
    "builder.add_directed_edge source": lambda b, g, v: b.add_directed_edge(2, 0),
    "builder.add_undirected_edge": lambda b, g, v: b.add_undirected_edge(0, 5),
    "builder.get_source": lambda b, g, v: b.get_source(1),
    "builder.get_target": lambda b, g, v: b.get_target(1),
    "builder.get_vertex_property": lambda b, g, v: b.get_vertex_property(2),
    "builder.get_edge_property": lambda b, g, v: b.get_edge_property(1),
    "builder.get_out_edge_indices": lambda b, g, v: b.get_out_edge_indices(2),
    "builder.get_in_edge_indices": lambda b, g, v: b.get_in_edge_indices(2),
    "builder.get_out_degree": lambda b, g, v: b.get_out_degree(2),
    "builder.get_in_degree": lambda b, g, v: b.get_in_degree(2),
    "builder.get_successor_indices": lambda b, g, v: b.get_successor_indices(2),
    "builder.get_predecessor_indices": lambda b, g, v: b.get_predecessor_indices(2),
    "static.get_source": lambda b, g, v: g.get_source(1),
    "static.get_target": lambda b, g, v: g.get_target(4294967295),
    "static.get_vertex_property": lambda b, g, v: g.get_vertex_property(2),
    "static.get_edge_property": lambda b, g, v: g.get_edge_property(1),
    "static.get_out_edge_indices": lambda b, g, v: g.get_out_edge_indices(2),
    "static.get_out_degree": lambda b, g, v: g.get_out_degree(2),
    "static.get_successor_indices": lambda b, g, v: g.get_successor_indices(2),
    "view.get_source": lambda b, g, v: v.get_source(1),
    "view.get_target": lambda b, g, v: v.get_target(1),
    "view.get_vertex_property": lambda b, g, v: v.get_vertex_property(2),
    "view.get_edge_property": lambda b, g, v: v.get_edge_property(1),
    "view.get_out_edge_indices": lambda b, g, v: v.get_out_edge_indices(2),
    "view.get_out_degree": lambda b, g, v: v.get_out_degree(2),
    "view.get_successor_indices": lambda b, g, v: v.get_successor_indices(2),
}


@pytest.mark.parametrize("call", CHECKED_CALLS.values(), ids=CHECKED_CALLS.keys())
def test_indices_beyond_the_container_raise_index_error_and_change_nothing(call):
    builder = make_builder(2, [(0, 1)])
    bidirectional = graphs.BidirectionalStaticGraph(builder)
    texts = str(builder), str(bidirectional)
    with pytest.raises(IndexError, match="out of range"):
        call(builder, bidirectional.get_forward_graph(), bidirectional.get_backward_graph())
    assert (str(builder), str(bidirectional)) == texts
    assert builder.add_directed_edge(1, 0) == 1


def test_constructors_and_their_argument_checks():
    graphs.StaticGraph(graphs.StaticGraphBuilder())
    graphs.BidirectionalStaticGraph(graphs.StaticGraphBuilder())
    with pytest.raises(TypeError):
        graphs.StaticGraph(graphs.DynamicGraph())
    with pytest.raises(TypeError):
        graphs.BidirectionalStaticGraph(graphs.StaticGraph())
    with pytest.raises(TypeError):
        graphs.BackwardStaticGraphView()
