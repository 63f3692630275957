"""Small graphs for the algorithm tests, made as each of the three graph
types that the algorithm functions accept, and a visitor that records its
events."""

from vurevoz import graphs

MISSING_INDEX = 4294967295
UNREACHABLE = 1.7976931348623157e308

EVENTS = (
    "initialize_vertex",
    "start_vertex",
    "discover_vertex",
    "examine_vertex",
    "examine_edge",
    "tree_edge",
    "non_tree_edge",
    "gray_target",
    "black_target",
    "back_edge",
    "forward_or_cross_edge",
    "finish_vertex",
)

VISITOR_CLASSES = {
    "dynamic": graphs.DynamicGraphTraversalVisitor,
    "static": graphs.StaticGraphTraversalVisitor,
    "backward": graphs.BackwardStaticGraphViewTraversalVisitor,
}


def make_builder(num_vertices, edges=()):
    builder = graphs.StaticGraphBuilder()
    for _ in range(num_vertices):
        builder.add_vertex()
    for source, target in edges:
        builder.add_directed_edge(source, target)
    return builder


def make_dynamic(num_vertices, edges=()):
    graph = graphs.DynamicGraph()
    for _ in range(num_vertices):
        graph.add_vertex()
    for source, target in edges:
        graph.add_directed_edge(source, target)
    return graph


def make_static(num_vertices, edges=()):
    return graphs.StaticGraph(make_builder(num_vertices, edges))


def make_backward(num_vertices, edges=()):
    """The backward view of the graph with the given edges; the view keeps its
    bidirectional graph alive."""
    return graphs.BidirectionalStaticGraph(make_builder(num_vertices, edges)).get_backward_graph()


def make_reversed_backward(num_vertices, edges=()):
    """A backward view that, seen through its reversed edges, has the given
    edges (their indices differ)."""
    return make_backward(num_vertices, [(target, source) for source, target in edges])


# Graphs with the given edges as each graph type sees them.
MAKERS = {"dynamic": make_dynamic, "static": make_static, "backward": make_reversed_backward}


def per_vertex(result):
    """A per-vertex result as a list in vertex order, from a dict (dynamic
    graph) or a list (static graphs)."""
    if isinstance(result, dict):
        return [result[vertex] for vertex in sorted(result)]
    return result


def recording_visitor(kind, events=EVENTS, log=None):
    """An instance of a Python subclass of the visitor class of `kind` that
    overrides `events`, appending (event, index) to its `log`."""
    log = [] if log is None else log
    overrides = {event: (lambda self, index, event=event: log.append((event, index))) for event in events}
    visitor = type("RecordingVisitor", (VISITOR_CLASSES[kind],), overrides)()
    visitor.log = log
    return visitor
