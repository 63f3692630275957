"""find_edge_cycle of the dynamic graph, the builder, the static graph and the
backward view."""

import pytest
from algorithm_graphs import make_backward, make_builder, make_dynamic, make_static

CONTAINERS = {"dynamic": make_dynamic, "builder": make_builder, "static": make_static, "backward": make_backward}


def assert_closed_path(graph, cycle):
    assert cycle, "expected a cycle"
    for edge, following in zip(cycle, cycle[1:] + cycle[:1]):
        assert graph.get_target(edge) == graph.get_source(following)


@pytest.mark.parametrize(
    "edges, expected",
    [
        ([(0, 1), (1, 2), (2, 0)], [0, 1, 2]),
        # The path starts at the back edge's target, vertex 1.
        ([(1, 2), (2, 1), (0, 1)], [0, 1]),
        # The earliest added parallel edge is taken.
        ([(0, 1), (0, 1), (1, 0)], [0, 2]),
        ([(0, 1), (0, 2), (1, 2)], []),
    ],
)
def test_builder_cycles(edges, expected):
    assert make_builder(3, edges).find_edge_cycle() == expected


@pytest.mark.parametrize("kind", CONTAINERS)
def test_graphs_without_cycles_give_an_empty_list(kind):
    assert CONTAINERS[kind](0).find_edge_cycle() == []
    assert CONTAINERS[kind](3).find_edge_cycle() == []
    assert CONTAINERS[kind](4, [(0, 1), (0, 2), (1, 2), (2, 3), (0, 3)]).find_edge_cycle() == []


@pytest.mark.parametrize("kind", CONTAINERS)
def test_a_self_loop_is_a_cycle_of_one_edge(kind):
    graph = CONTAINERS[kind](2, [(0, 1), (1, 1)])
    assert graph.find_edge_cycle() == [1]


@pytest.mark.parametrize("kind", CONTAINERS)
def test_a_cycle_reached_only_from_a_later_tree_is_found(kind):
    graph = CONTAINERS[kind](5, [(0, 1), (2, 3), (3, 4), (4, 2)])
    cycle = graph.find_edge_cycle()
    assert_closed_path(graph, cycle)
    assert sorted(cycle) == [1, 2, 3]


def test_dynamic_graph_cycle_uses_live_edges():
    graph = make_dynamic(3, [(0, 1), (1, 2), (2, 0)])
    assert_closed_path(graph, graph.find_edge_cycle())
    graph.remove_edge(2)
    assert graph.find_edge_cycle() == []
    back = graph.add_directed_edge(2, 1)
    cycle = graph.find_edge_cycle()
    assert_closed_path(graph, cycle)
    assert sorted(cycle) == sorted([1, back])


def test_backward_view_lists_graph_edges_against_their_direction():
    view = make_backward(2, [(0, 1), (1, 0)])
    assert view.find_edge_cycle() == [1, 0]
    assert_closed_path(view, view.find_edge_cycle())


def test_static_graph_reports_its_own_edge_indices():
    # The static graph renumbers edges by source: 0: 0 -> 1, 1: 1 -> 2, 2: 2 -> 1.
    graph = make_static(3, [(1, 2), (2, 1), (0, 1)])
    assert graph.find_edge_cycle() == [1, 2]


def test_find_edge_cycle_documents_itself():
    doc = make_static(0).find_edge_cycle.__doc__
    assert doc.splitlines()[0] == "find_edge_cycle(self) -> list[int]"
    assert "Return one closed path of edge indices, or an empty list if acyclic." in doc


def test_long_cycle_is_found_without_exhausting_the_stack():
    num_vertices = 200_000
    graph = make_static(num_vertices, [(v, (v + 1) % num_vertices) for v in range(num_vertices)])
    assert graph.find_edge_cycle() == list(range(num_vertices))
