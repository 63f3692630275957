"""Breadth-first and depth-first search and visit, and the traversal visitor
classes with their Python overrides."""

import re

import pytest
from algorithm_graphs import (
    EVENTS,
    MAKERS,
    MISSING_INDEX,
    VISITOR_CLASSES,
    make_backward,
    make_dynamic,
    make_static,
    per_vertex,
    recording_visitor,
)
from vurevoz import graphs

M = MISSING_INDEX

# Edges 0: 0 -> 1, 1: 0 -> 2, 2: 1 -> 2, given source-major so that the
# static graph keeps these indices.
TRIANGLE = [(0, 1), (0, 2), (1, 2)]


def test_breadth_first_search_worked_examples():
    graph = make_static(3, [(0, 1), (0, 2)])
    assert graphs.breadth_first_search(graph, [0]) == ([M, 0, 0], [0, 1, 1])
    view = make_backward(3, [(0, 1), (0, 2)])
    assert graphs.breadth_first_search(view, [1]) == ([1, M, M], [1, 0, M])


@pytest.mark.parametrize("kind", MAKERS)
def test_searches_agree_on_every_graph_type(kind):
    graph = MAKERS[kind](4, [(0, 1), (1, 2), (0, 2)])
    predecessors, distances = graphs.breadth_first_search(graph, [0])
    assert per_vertex(predecessors) == [M, 0, 0, M]
    assert per_vertex(distances) == [0, 1, 1, M]
    path = MAKERS[kind](4, [(0, 1), (1, 2)])
    assert per_vertex(graphs.depth_first_search(path, [0])) == [M, 0, 1, M]


@pytest.mark.parametrize("kind", MAKERS)
def test_per_vertex_results_are_dicts_for_the_dynamic_graph_and_lists_otherwise(kind):
    graph = MAKERS[kind](2, [(0, 1)])
    predecessors, distances = graphs.breadth_first_search(graph, sources=[0])
    expected_type = dict if kind == "dynamic" else list
    assert type(predecessors) is expected_type and type(distances) is expected_type
    assert type(graphs.depth_first_search(graph=graph, sources=[0])) is expected_type
    empty = MAKERS[kind](0)
    assert graphs.breadth_first_search(empty, []) == (expected_type(), expected_type())


def test_dynamic_graph_results_are_keyed_by_the_live_vertex_indices():
    graph = make_dynamic(4, [(0, 1), (1, 3), (0, 2)])
    graph.remove_vertex(2)
    predecessors, distances = graphs.breadth_first_search(graph, [0])
    assert predecessors == {0: M, 1: 0, 3: 1}
    assert distances == {0: 0, 1: 1, 3: 2}
    assert graphs.depth_first_search(graph, [0]) == {0: M, 1: 0, 3: 1}


@pytest.mark.parametrize("kind", MAKERS)
def test_empty_sources_reach_nothing(kind):
    graph = MAKERS[kind](3, TRIANGLE)
    assert per_vertex(graphs.breadth_first_search(graph, [])[0]) == [M, M, M]
    assert per_vertex(graphs.breadth_first_search(graph, [])[1]) == [M, M, M]
    assert per_vertex(graphs.depth_first_search(graph, [])) == [M, M, M]
    visitor = recording_visitor(kind)
    graphs.breadth_first_visit(graph, [], visitor)
    assert visitor.log == [("initialize_vertex", v) for v in graph.get_vertex_indices()]
    visitor = recording_visitor(kind)
    graphs.depth_first_visit(graph, [], visitor)
    assert visitor.log == []


def test_breadth_first_visit_reports_every_event_in_order():
    visitor = recording_visitor("static")
    graphs.breadth_first_visit(make_static(3, TRIANGLE), [0], visitor)
    assert visitor.log == [
        ("initialize_vertex", 0), ("initialize_vertex", 1), ("initialize_vertex", 2),
        ("discover_vertex", 0),
        ("examine_vertex", 0),
        ("examine_edge", 0), ("tree_edge", 0), ("discover_vertex", 1),
        ("examine_edge", 1), ("tree_edge", 1), ("discover_vertex", 2),
        ("finish_vertex", 0),
        ("examine_vertex", 1),
        ("examine_edge", 2), ("non_tree_edge", 2), ("gray_target", 2),
        ("finish_vertex", 1),
        ("examine_vertex", 2),
        ("finish_vertex", 2),
    ]  # fmt: skip


def test_depth_first_visit_runs_one_tree_per_white_root_in_vertex_order():
    visitor = recording_visitor("static")
    graphs.depth_first_visit(make_static(3, TRIANGLE), [1], visitor)
    assert visitor.log == [
        ("initialize_vertex", 0), ("initialize_vertex", 1), ("initialize_vertex", 2),
        ("start_vertex", 1), ("discover_vertex", 1),
        ("examine_edge", 2), ("tree_edge", 2), ("discover_vertex", 2),
        ("finish_vertex", 2), ("finish_vertex", 1),
        ("start_vertex", 0), ("discover_vertex", 0),
        ("examine_edge", 0), ("forward_or_cross_edge", 0),
        ("examine_edge", 1), ("forward_or_cross_edge", 1),
        ("finish_vertex", 0),
    ]  # fmt: skip
    assert graphs.depth_first_search(make_static(3, TRIANGLE), [1]) == [M, M, 1]


def test_later_depth_first_sources_add_no_events():
    graph = make_static(3, TRIANGLE)
    once, twice = recording_visitor("static"), recording_visitor("static")
    graphs.depth_first_visit(graph, [1], once)
    graphs.depth_first_visit(graph, [1, 0, 2], twice)
    assert once.log == twice.log


def test_a_source_listed_twice_is_visited_twice_breadth_first():
    graph = make_static(2, [(0, 1)])
    visitor = recording_visitor("static", events=("discover_vertex", "examine_vertex", "tree_edge", "non_tree_edge", "finish_vertex"))
    graphs.breadth_first_visit(graph, [0, 0], visitor)
    assert visitor.log == [
        ("discover_vertex", 0), ("discover_vertex", 0),
        ("examine_vertex", 0), ("tree_edge", 0), ("discover_vertex", 1), ("finish_vertex", 0),
        ("examine_vertex", 0), ("non_tree_edge", 0), ("finish_vertex", 0),
        ("examine_vertex", 1), ("finish_vertex", 1),
    ]  # fmt: skip
    assert graphs.breadth_first_search(graph, [0, 0]) == graphs.breadth_first_search(graph, [0])


def test_a_source_reachable_from_an_earlier_source_stays_a_root():
    graph = make_static(3, [(0, 1), (1, 2)])
    assert graphs.breadth_first_search(graph, [0, 1]) == ([M, M, 1], [0, 0, 1])


@pytest.mark.parametrize(
    "edges, breadth_first, depth_first",
    [
        # A self-loop: the vertex is gray while it is examined.
        ([(0, 0)], [("non_tree_edge", 0), ("gray_target", 0)], [("back_edge", 0)]),
        # Parallel edges: the second finds its target gray (breadth-first) or
        # black (depth-first).
        (
            [(0, 1), (0, 1)],
            [("tree_edge", 0), ("non_tree_edge", 1), ("gray_target", 1)],
            [("tree_edge", 0), ("forward_or_cross_edge", 1)],
        ),
    ],
)
def test_edge_classification(edges, breadth_first, depth_first):
    graph = make_static(2, edges)
    classes = ("tree_edge", "non_tree_edge", "gray_target", "black_target", "back_edge", "forward_or_cross_edge")
    visitor = recording_visitor("static", events=classes)
    graphs.breadth_first_visit(graph, [0], visitor)
    assert visitor.log == breadth_first
    visitor = recording_visitor("static", events=classes)
    graphs.depth_first_visit(graph, [0], visitor)
    assert visitor.log == depth_first


def test_backward_view_events_name_the_underlying_edges():
    view = make_backward(3, [(0, 1), (1, 2)])
    visitor = recording_visitor("backward", events=("tree_edge", "discover_vertex"))
    graphs.breadth_first_visit(view, [2], visitor)
    assert visitor.log == [("discover_vertex", 2), ("tree_edge", 1), ("discover_vertex", 1), ("tree_edge", 0), ("discover_vertex", 0)]
    assert graphs.depth_first_search(view, [2]) == [1, 2, M]


def test_dynamic_graph_roots_follow_its_vertex_order():
    graph = make_dynamic(6)
    graph.remove_vertex(2)
    graph.remove_vertex(4)
    graph.add_vertex()
    order = list(graph.get_vertex_indices())
    visitor = recording_visitor("dynamic", events=("initialize_vertex", "start_vertex"))
    graphs.depth_first_visit(graph, [3], visitor)
    assert visitor.log == [("initialize_vertex", v) for v in order] + [("start_vertex", v) for v in [3] + [v for v in order if v != 3]]


@pytest.mark.parametrize("kind", MAKERS)
def test_a_subclass_overriding_one_event_receives_exactly_that_event(kind):
    graph = MAKERS[kind](3, TRIANGLE)
    discovered = []

    class Discoverer(VISITOR_CLASSES[kind]):
        def discover_vertex(self, vertex):
            assert type(vertex) is int
            discovered.append(vertex)

    graphs.breadth_first_visit(graph, [0], Discoverer())
    assert sorted(discovered) == [0, 1, 2]
    discovered.clear()
    graphs.depth_first_visit(graph, [2], Discoverer())
    assert sorted(discovered) == [0, 1, 2] and discovered[0] == 2


def test_override_results_are_ignored():
    returns_true = recording_visitor("static")
    for event in EVENTS:
        setattr(type(returns_true), event, lambda self, index, event=event: returns_true.log.append((event, index)) or True)
    graphs.depth_first_visit(make_static(3, TRIANGLE), [0], returns_true)
    returns_none = recording_visitor("static")
    graphs.depth_first_visit(make_static(3, TRIANGLE), [0], returns_none)
    assert returns_true.log == returns_none.log


class Stop(Exception):
    pass


@pytest.mark.parametrize("visit", [graphs.breadth_first_visit, graphs.depth_first_visit])
@pytest.mark.parametrize("kind", MAKERS)
def test_an_exception_from_an_override_stops_the_traversal_unchanged(visit, kind):
    raised = Stop("stop here")
    seen = []

    class Stopper(VISITOR_CLASSES[kind]):
        def discover_vertex(self, vertex):
            seen.append(vertex)
            if len(seen) == 2:
                raise raised

        def finish_vertex(self, vertex):
            seen.append(("finish", vertex))

    with pytest.raises(Stop) as caught:
        visit(MAKERS[kind](3, [(0, 1), (1, 2)]), [0], Stopper())
    assert caught.value is raised
    assert seen == [0, 1]


@pytest.mark.parametrize("kind", MAKERS)
def test_a_plain_visitor_observes_nothing(kind):
    visitor = VISITOR_CLASSES[kind]()
    graph = MAKERS[kind](3, TRIANGLE)
    assert graphs.breadth_first_visit(graph, [0], visitor) is None
    assert graphs.depth_first_visit(graph, [0], visitor) is None
    assert visitor.tree_edge(5) is None
    with pytest.raises(TypeError):
        visitor.tree_edge(-1)
    with pytest.raises(TypeError):
        visitor.discover_vertex(2**32)


def test_event_methods_called_from_python_reach_the_override():
    visitor = recording_visitor("static", events=("tree_edge",))
    visitor.tree_edge(7)
    VISITOR_CLASSES["static"].tree_edge(visitor, 8)
    assert visitor.log == [("tree_edge", 7), ("tree_edge", 8)]


def test_visit_arguments_must_match_the_graph_type():
    graph = make_static(2, [(0, 1)])
    with pytest.raises(TypeError):
        graphs.breadth_first_visit(graph, [0], graphs.DynamicGraphTraversalVisitor())
    with pytest.raises(TypeError):
        graphs.depth_first_visit(graph, [0], None)
    with pytest.raises(TypeError):
        graphs.depth_first_visit(graph, [0], object())
    visitor = recording_visitor("static", events=("discover_vertex",))
    graphs.depth_first_visit(visitor=visitor, sources=[1], graph=graph)
    assert visitor.log == [("discover_vertex", 1), ("discover_vertex", 0)]


@pytest.mark.parametrize("source", [-1, 2**32, 1.0, "0"])
@pytest.mark.parametrize("kind", MAKERS)
def test_sources_that_are_not_32_bit_indices_match_no_overload(kind, source):
    graph = MAKERS[kind](2, [(0, 1)])
    for search in (graphs.breadth_first_search, graphs.depth_first_search):
        with pytest.raises(TypeError):
            search(graph, [source])
    with pytest.raises(TypeError):
        graphs.breadth_first_visit(graph, [0, source], VISITOR_CLASSES[kind]())


@pytest.mark.parametrize("source", [2, MISSING_INDEX])
@pytest.mark.parametrize("kind", ["static", "backward"])
def test_sources_out_of_range_of_a_static_graph(kind, source):
    graph = MAKERS[kind](2, [(0, 1)])
    for search in (graphs.breadth_first_search, graphs.depth_first_search):
        with pytest.raises(IndexError, match="^vector$"):
            search(graph, [source])
    # Breadth-first: every vertex is initialised and the earlier sources are
    # discovered before the bad one fails.
    visitor = recording_visitor(kind, events=("initialize_vertex", "discover_vertex"))
    with pytest.raises(IndexError, match="^vector$"):
        graphs.breadth_first_visit(graph, [0, source], visitor)
    assert visitor.log == [("initialize_vertex", 0), ("initialize_vertex", 1), ("discover_vertex", 0)]
    # Depth-first: a later source is looked up after the whole traversal ran.
    visitor = recording_visitor(kind, events=("finish_vertex",))
    with pytest.raises(IndexError, match="^vector$"):
        graphs.depth_first_visit(graph, [0, source], visitor)
    assert len(visitor.log) == 2


def test_sources_that_are_not_vertices_of_a_dynamic_graph():
    graph = make_dynamic(2, [(0, 1)])
    missing = re.escape("phmap at(): lookup non-existent key")
    for search in (graphs.breadth_first_search, graphs.depth_first_search):
        with pytest.raises(IndexError, match=missing):
            search(graph, [5])
    visitor = recording_visitor("dynamic", events=("discover_vertex", "examine_vertex"))
    with pytest.raises(IndexError, match=missing):
        graphs.breadth_first_visit(graph, [5], visitor)
    assert visitor.log == [("discover_vertex", 5), ("examine_vertex", 5)]
    visitor = recording_visitor("dynamic")
    with pytest.raises(IndexError, match=missing):
        graphs.depth_first_visit(graph, [5], visitor)
    assert visitor.log == []


def test_deep_depth_first_traversal_does_not_exhaust_the_stack():
    num_vertices = 200_000
    graph = make_static(num_vertices, [(v, v + 1) for v in range(num_vertices - 1)])
    predecessors = graphs.depth_first_search(graph, [0])
    assert predecessors[-1] == num_vertices - 2


@pytest.mark.parametrize("visit", [graphs.breadth_first_visit, graphs.depth_first_visit])
@pytest.mark.parametrize("change", ["remove_vertex", "add_vertex", "clear"])
def test_a_visitor_that_changes_the_dynamic_graph_stops_the_traversal(visit, change):
    graph = make_dynamic(50, [(v, v + 1) for v in range(49)] + [(v, 0) for v in range(1, 50)])
    discovered = []

    class Changer(graphs.DynamicGraphTraversalVisitor):
        def discover_vertex(self, vertex):
            discovered.append(vertex)
            if len(discovered) == 2:
                getattr(graph, change)(*([49] if change == "remove_vertex" else []))

    with pytest.raises(RuntimeError, match=r"^The graph changed during traversal\.$"):
        visit(graph, [0], Changer())
    assert len(discovered) == 2
