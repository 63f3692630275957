"""Strong components, topological sort and shortest paths on the three graph
types, and the overloads of the algorithm functions."""

import math
import re

import pytest
from algorithm_graphs import MAKERS, MISSING_INDEX, UNREACHABLE, make_backward, make_builder, make_dynamic, make_static, per_vertex
from vurevoz import graphs

MISSING = re.escape("phmap at(): lookup non-existent key")
NOT_A_DAG = re.escape("The graph must be a DAG.")
NEGATIVE_EDGE = re.escape("The graph may not contain an edge with negative weight.")

# Edges 0: 0 -> 1, 1: 0 -> 2, 2: 1 -> 2.
TRIANGLE = [(0, 1), (0, 2), (1, 2)]
TRIANGLE_WEIGHTS = [2.0, 10.0, 3.0]


def weights_for(kind, weights):
    """Weights by edge index: a dict for the dynamic graph (whose first edges
    get the indices 0, 1, ...), a list otherwise."""
    return dict(enumerate(weights)) if kind == "dynamic" else list(weights)


def partition(components):
    """The vertex sets of a component assignment."""
    groups = {}
    for vertex, component in enumerate(per_vertex(components)):
        groups.setdefault(component, set()).add(vertex)
    return sorted(map(sorted, groups.values()))


@pytest.mark.parametrize("kind", MAKERS)
@pytest.mark.parametrize(
    "num_vertices, edges, count, components",
    [
        (0, [], 0, []),
        (1, [], 1, [0]),
        (1, [(0, 0)], 1, [0]),
        (3, [(0, 1), (1, 2), (2, 0)], 1, [0, 0, 0]),
        (2, [(0, 1)], 2, [1, 0]),
        (4, [(0, 1), (1, 0), (1, 2), (2, 3), (3, 2)], 2, [1, 1, 0, 0]),
    ],
)
def test_strong_components(kind, num_vertices, edges, count, components):
    result = graphs.strong_components(MAKERS[kind](num_vertices, edges))
    assert result[0] == count
    assert per_vertex(result[1]) == components
    assert type(result[1]) is (dict if kind == "dynamic" else list)


def test_backward_view_has_the_same_components_numbered_along_reversed_edges():
    edges = [(0, 1), (1, 0), (1, 2), (3, 2)]
    forward = graphs.strong_components(make_static(4, edges))
    backward = graphs.strong_components(make_backward(4, edges))
    assert forward == (3, [1, 1, 0, 2])
    assert backward == (3, [0, 0, 2, 1])
    assert partition(forward[1]) == partition(backward[1])


def test_components_are_numbered_against_the_edges_between_them():
    edges = [(0, 1), (1, 2), (2, 1), (2, 3), (4, 0), (3, 5), (5, 3)]
    count, components = graphs.strong_components(make_static(6, edges))
    assert count == 4
    for source, target in edges:
        assert components[target] <= components[source]


@pytest.mark.parametrize("kind", MAKERS)
def test_acyclic_components_match_topological_positions(kind):
    graph = MAKERS[kind](5, [(0, 1), (0, 2), (2, 1), (3, 4)])
    order = graphs.topological_sort(graph)
    assert sorted(order) == [0, 1, 2, 3, 4]
    components = graphs.strong_components(graph)[1]
    assert [components[vertex] for vertex in order] == [0, 1, 2, 3, 4]
    for source, target in [(0, 1), (0, 2), (2, 1), (3, 4)]:
        assert order.index(target) < order.index(source)


def test_topological_sort_worked_examples():
    assert graphs.topological_sort(make_static(0)) == []
    assert graphs.topological_sort(make_static(3)) == [0, 1, 2]
    assert graphs.topological_sort(make_static(2, [(0, 1)])) == [1, 0]
    assert graphs.topological_sort(make_backward(2, [(0, 1)])) == [0, 1]
    assert graphs.topological_sort(make_static(3, TRIANGLE)) == [2, 1, 0]
    assert graphs.topological_sort(make_static(2, [(0, 1), (0, 1)])) == [1, 0]
    assert graphs.topological_sort(make_dynamic(0)) == []


@pytest.mark.parametrize("kind", MAKERS)
@pytest.mark.parametrize("edges", [[(1, 1)], [(0, 1), (1, 2), (2, 0)]])
def test_topological_sort_refuses_a_cycle(kind, edges):
    with pytest.raises(ValueError, match=f"^{NOT_A_DAG}$"):
        graphs.topological_sort(MAKERS[kind](3, edges))


@pytest.mark.parametrize("kind", MAKERS)
def test_dijkstra_worked_example(kind):
    graph = MAKERS[kind](3, TRIANGLE)
    predecessors, distances = graphs.dijkstra_shortest_paths(graph, weights_for(kind, TRIANGLE_WEIGHTS), [0])
    assert per_vertex(predecessors) == [0, 0, 1]
    assert per_vertex(distances) == [0.0, 2.0, 5.0]


@pytest.mark.parametrize("kind", MAKERS)
def test_floyd_warshall_worked_example(kind):
    matrix = graphs.floyd_warshall_all_pairs_shortest_paths(MAKERS[kind](3, TRIANGLE), weights_for(kind, TRIANGLE_WEIGHTS))
    rows = [per_vertex(row) for row in per_vertex(matrix)]
    assert rows == [[0.0, 2.0, 5.0], [UNREACHABLE, 0.0, 3.0], [UNREACHABLE, UNREACHABLE, 0.0]]
    assert UNREACHABLE == 1.7976931348623157e308


def test_shortest_paths_on_the_backward_view_follow_reversed_edges():
    view = make_backward(3, TRIANGLE)
    assert graphs.dijkstra_shortest_paths(view, TRIANGLE_WEIGHTS, [2]) == ([1, 2, 2], [5.0, 3.0, 0.0])
    assert graphs.floyd_warshall_all_pairs_shortest_paths(view, TRIANGLE_WEIGHTS) == [
        [0.0, UNREACHABLE, UNREACHABLE],
        [2.0, 0.0, UNREACHABLE],
        [5.0, 3.0, 0.0],
    ]


@pytest.mark.parametrize("kind", MAKERS)
def test_dijkstra_refuses_a_negative_edge_only_when_it_is_reached(kind):
    graph = MAKERS[kind](3, TRIANGLE)
    weights = weights_for(kind, [2.0, 10.0, -3.0])
    with pytest.raises(ValueError, match=f"^{NEGATIVE_EDGE}$"):
        graphs.dijkstra_shortest_paths(graph, weights, [0])
    predecessors, distances = graphs.dijkstra_shortest_paths(graph, weights, [2])
    assert per_vertex(predecessors) == [0, 1, 2]
    assert per_vertex(distances) == [UNREACHABLE, UNREACHABLE, 0.0]
    matrix = graphs.floyd_warshall_all_pairs_shortest_paths(graph, weights)
    assert per_vertex(per_vertex(matrix)[0]) == [0.0, 2.0, -1.0]


@pytest.mark.parametrize("kind", MAKERS)
def test_a_nan_weight_that_is_read_raises_naming_its_edge(kind):
    graph = MAKERS[kind](3, TRIANGLE)
    weights = weights_for(kind, [2.0, 10.0, math.nan])
    nan_edge = re.escape("The weight of edge 2 is NaN.")
    with pytest.raises(ValueError, match=f"^{nan_edge}$"):
        graphs.dijkstra_shortest_paths(graph, weights, [0])
    with pytest.raises(ValueError, match=f"^{nan_edge}$"):
        graphs.floyd_warshall_all_pairs_shortest_paths(graph, weights)
    # Dijkstra reads only the out-edges of the vertices it reaches.
    _, distances = graphs.dijkstra_shortest_paths(graph, weights, [2])
    assert per_vertex(distances) == [UNREACHABLE, UNREACHABLE, 0.0]


@pytest.mark.parametrize("kind", MAKERS)
def test_dijkstra_without_sources_reaches_nothing(kind):
    graph = MAKERS[kind](3, TRIANGLE)
    predecessors, distances = graphs.dijkstra_shortest_paths(graph, weights_for(kind, TRIANGLE_WEIGHTS), [])
    assert per_vertex(predecessors) == [0, 1, 2]
    assert per_vertex(distances) == [UNREACHABLE] * 3


def test_a_zero_weight_edge_between_two_sources_keeps_both_roots():
    graph = make_static(3, [(0, 1), (1, 2)])
    assert graphs.dijkstra_shortest_paths(graph, [0.0, 1.5], [0, 1]) == ([0, 1, 1], [0.0, 0.0, 1.5])


def test_equally_short_paths_keep_the_first_predecessor_found():
    graph = make_static(4, [(0, 1), (0, 2), (1, 3), (2, 3)])
    predecessors, distances = graphs.dijkstra_shortest_paths(graph, [1.0, 1.0, 1.0, 1.0], [0])
    assert predecessors == [0, 0, 0, 1]
    assert distances == [0.0, 1.0, 1.0, 2.0]


def test_floyd_warshall_accepts_negative_cycles_and_keeps_the_least_parallel_weight():
    assert graphs.floyd_warshall_all_pairs_shortest_paths(make_static(2, [(0, 1), (1, 0)]), [1.0, -3.0]) == [[-2.0, -1.0], [-5.0, -4.0]]
    assert graphs.floyd_warshall_all_pairs_shortest_paths(make_static(2, [(0, 1), (0, 1), (0, 0)]), [4.0, 3.0, 1.0]) == [
        [0.0, 3.0],
        [UNREACHABLE, 0.0],
    ]


@pytest.mark.parametrize("kind", MAKERS)
def test_shortest_paths_on_empty_graphs(kind):
    graph = MAKERS[kind](0)
    empty = dict() if kind == "dynamic" else list()
    weights = weights_for(kind, [])
    assert graphs.dijkstra_shortest_paths(graph, weights, []) == (empty, empty)
    assert graphs.floyd_warshall_all_pairs_shortest_paths(graph, weights) == empty


def test_dynamic_graph_weights_are_looked_up_by_edge_index():
    graph = make_dynamic(3, TRIANGLE)
    graph.remove_edge(1)
    weights = {0: 2.0, 2: 3.0, 99: -1.0}
    assert graphs.dijkstra_shortest_paths(graph, weights, [0]) == ({0: 0, 1: 0, 2: 1}, {0: 0.0, 1: 2.0, 2: 5.0})
    with pytest.raises(IndexError, match=MISSING):
        graphs.dijkstra_shortest_paths(graph, {0: 2.0}, [0])
    # The missing weight is never read from source 2.
    assert graphs.dijkstra_shortest_paths(graph, {0: 2.0}, [2])[1] == {0: UNREACHABLE, 1: UNREACHABLE, 2: 0.0}
    with pytest.raises(IndexError, match=MISSING):
        graphs.floyd_warshall_all_pairs_shortest_paths(graph, {0: 2.0})


@pytest.mark.parametrize("kind", ["static", "backward"])
def test_static_weights_shorter_than_the_edge_list(kind):
    graph = MAKERS[kind](3, TRIANGLE)
    with pytest.raises(IndexError, match="^vector$"):
        graphs.dijkstra_shortest_paths(graph, [1.0], [0])
    with pytest.raises(IndexError, match="^vector$"):
        graphs.floyd_warshall_all_pairs_shortest_paths(graph, [1.0, 1.0])


@pytest.mark.parametrize("kind", MAKERS)
def test_dijkstra_sources_out_of_range(kind):
    graph = MAKERS[kind](2, [(0, 1)])
    weights = weights_for(kind, [1.0])
    expected = MISSING if kind == "dynamic" else "^vector$"
    for source in (2, MISSING_INDEX):
        with pytest.raises(IndexError, match=expected):
            graphs.dijkstra_shortest_paths(graph, weights, [0, source])
    for bad in (-1, 2**32):
        with pytest.raises(TypeError):
            graphs.dijkstra_shortest_paths(graph, weights, [bad])


def test_weights_must_match_the_graph_type():
    with pytest.raises(TypeError):
        graphs.dijkstra_shortest_paths(make_static(2, [(0, 1)]), {0: 1.0}, [0])
    with pytest.raises(TypeError):
        graphs.floyd_warshall_all_pairs_shortest_paths(make_dynamic(2, [(0, 1)]), [1.0])
    with pytest.raises(TypeError):
        graphs.floyd_warshall_all_pairs_shortest_paths(make_dynamic(2, [(0, 1)]), {-1: 1.0})
    with pytest.raises(TypeError):
        graphs.dijkstra_shortest_paths(make_static(2, [(0, 1)]), ["heavy"], [0])


def test_keyword_arguments():
    graph = make_static(3, TRIANGLE)
    assert graphs.dijkstra_shortest_paths(sources=[0], weights=TRIANGLE_WEIGHTS, graph=graph) == graphs.dijkstra_shortest_paths(graph, TRIANGLE_WEIGHTS, [0])
    assert graphs.floyd_warshall_all_pairs_shortest_paths(graph=graph, weights=TRIANGLE_WEIGHTS)[0] == [0.0, 2.0, 5.0]
    assert graphs.strong_components(graph=graph) == (3, [2, 1, 0])
    assert graphs.topological_sort(graph=graph) == [2, 1, 0]


ALGORITHMS = [
    (graphs.strong_components, ()),
    (graphs.breadth_first_search, ([0],)),
    (graphs.depth_first_search, ([0],)),
    (graphs.topological_sort, ()),
    (graphs.floyd_warshall_all_pairs_shortest_paths, ([],)),
]


@pytest.mark.parametrize("function, arguments", ALGORITHMS)
def test_builders_and_bidirectional_graphs_are_not_algorithm_arguments(function, arguments):
    builder = make_builder(1)
    for graph in (builder, graphs.BidirectionalStaticGraph(builder), None):
        with pytest.raises(TypeError):
            function(graph, *arguments)
    bidirectional = graphs.BidirectionalStaticGraph(builder)
    function(bidirectional.get_forward_graph(), *arguments)
    function(bidirectional.get_backward_graph(), *arguments)


@pytest.mark.parametrize(
    "function, dynamic_signature, static_signature",
    [
        (
            graphs.strong_components,
            "strong_components(graph: {}) -> tuple[int, dict[int, int]]",
            "strong_components(graph: {}) -> tuple[int, list[int]]",
        ),
        (
            graphs.breadth_first_visit,
            "breadth_first_visit(graph: {}, sources: collections.abc.Sequence[int], visitor: {}TraversalVisitor) -> None",
            "breadth_first_visit(graph: {}, sources: collections.abc.Sequence[int], visitor: {}TraversalVisitor) -> None",
        ),
        (
            graphs.dijkstra_shortest_paths,
            "dijkstra_shortest_paths(graph: {}, weights: collections.abc.Mapping[int, float], sources: collections.abc.Sequence[int]) -> tuple[dict[int, int], dict[int, float]]",
            "dijkstra_shortest_paths(graph: {}, weights: collections.abc.Sequence[float], sources: collections.abc.Sequence[int]) -> tuple[list[int], list[float]]",
        ),
        (
            graphs.floyd_warshall_all_pairs_shortest_paths,
            "floyd_warshall_all_pairs_shortest_paths(graph: {}, weights: collections.abc.Mapping[int, float]) -> dict[int, dict[int, float]]",
            "floyd_warshall_all_pairs_shortest_paths(graph: {}, weights: collections.abc.Sequence[float]) -> list[list[float]]",
        ),
    ],
)
def test_overloads_in_graph_type_order(function, dynamic_signature, static_signature):
    lines = function.__doc__.splitlines()[:3]
    classes = ["DynamicGraph", "StaticGraph", "BackwardStaticGraphView"]
    expected = [(dynamic_signature if cls == "DynamicGraph" else static_signature) for cls in classes]
    normalised = [line.replace("vurevoz._vurevoz.graphs.", "") for line in lines]
    assert normalised == [signature.format(cls, cls) for signature, cls in zip(expected, classes)]


def test_visitor_classes_and_algorithm_functions_follow_the_containers_and_predicates():
    names = [name for name in vars(graphs) if not name.startswith("_")]
    expected = [
        "BidirectionalStaticGraph",
        "DynamicGraphTraversalVisitor",
        "StaticGraphTraversalVisitor",
        "BackwardStaticGraphViewTraversalVisitor",
        "is_loopless",
        "is_simple_undirected",
        "strong_components",
        "breadth_first_search",
        "breadth_first_visit",
        "depth_first_search",
        "depth_first_visit",
        "topological_sort",
        "dijkstra_shortest_paths",
        "floyd_warshall_all_pairs_shortest_paths",
    ]
    positions = [names.index(name) for name in expected]
    assert positions == sorted(positions)
