"""The graph predicates agree on every container kind."""

import pytest
from vurevoz import graphs

# edges -> (is_loopless, is_multi_graph, is_symmetric, is_simple_undirected)
CASES = [
    ([], (True, False, True, True)),
    ([(0, 1)], (True, False, False, False)),
    ([(0, 1), (1, 0)], (True, False, True, True)),
    ([(0, 1), (0, 1)], (True, True, False, False)),
    ([(0, 1), (0, 1), (1, 0)], (True, True, True, False)),
    ([(0, 0)], (False, False, True, False)),
    ([(0, 0), (0, 0)], (False, True, True, False)),
    ([(0, 1), (1, 2), (2, 0)], (True, False, False, False)),
    ([(0, 1), (1, 0), (1, 2), (2, 1)], (True, False, True, True)),
]

PREDICATES = [graphs.is_loopless, graphs.is_multi_graph, graphs.is_symmetric, graphs.is_simple_undirected]


def containers(edges):
    dynamic = graphs.DynamicGraph()
    builder = graphs.StaticGraphBuilder()
    for graph in (dynamic, builder):
        for _ in range(3):
            graph.add_vertex()
        for i, (source, target) in enumerate(edges):
            # Properties take no part: give parallel edges different ones.
            graph.add_directed_edge(source, target, i)
    bidirectional = graphs.BidirectionalStaticGraph(builder)
    return {
        "dynamic": dynamic,
        "builder": builder,
        "static": graphs.StaticGraph(builder),
        "forward": bidirectional.get_forward_graph(),
        "backward": bidirectional.get_backward_graph(),
    }


@pytest.mark.parametrize("edges, expected", CASES, ids=[str(edges) for edges, _ in CASES])
def test_predicates_hold_on_every_container(edges, expected):
    for name, graph in containers(edges).items():
        assert tuple(predicate(graph) for predicate in PREDICATES) == expected, name


def test_removed_edges_do_not_count():
    graph = graphs.DynamicGraph()
    graph.add_vertex()
    graph.add_vertex()
    graph.add_directed_edge(0, 1)
    reverse = graph.add_directed_edge(1, 0)
    assert graphs.is_symmetric(graph)
    graph.remove_edge(reverse)
    assert not graphs.is_symmetric(graph)


def test_predicates_take_graphs_only():
    with pytest.raises(TypeError):
        graphs.is_loopless(graphs.BidirectionalStaticGraph())
    assert graphs.is_loopless(graph=graphs.StaticGraph())
