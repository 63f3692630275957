"""The Python surface of the graphs submodule: classes, method order and
signatures."""

from vurevoz import graphs

QUERIES = [
    "get_num_vertices",
    "get_num_edges",
    "get_vertex_indices",
    "get_edge_indices",
    "get_source",
    "get_target",
    "find_edge_cycle",
    "get_vertex_property",
    "get_edge_property",
]
OUT_ADJACENCY = ["get_out_edge_indices", "get_out_degree", "get_successor_indices"]
IN_ADJACENCY = ["get_in_edge_indices", "get_in_degree", "get_predecessor_indices"]
ADDITIONS = ["add_vertex", "add_directed_edge", "add_undirected_edge"]
TEXT = ["__str__", "__repr__"]


def methods(cls):
    return [name for name, value in vars(cls).items() if callable(value) and name != "__new__"]


def test_classes_and_their_methods_in_registration_order():
    assert methods(graphs.DynamicGraph) == (
        ["__init__", "clear"] + TEXT + QUERIES + OUT_ADJACENCY + IN_ADJACENCY + ADDITIONS + ["remove_vertex", "remove_edge", "contains_vertex", "contains_edge"]
    )
    assert methods(graphs.StaticGraphBuilder) == ["__init__", "clear"] + TEXT + QUERIES + OUT_ADJACENCY + IN_ADJACENCY + ADDITIONS
    assert methods(graphs.StaticGraph) == ["__init__"] + TEXT + QUERIES + OUT_ADJACENCY
    # The runtime's own __init__ of a class without constructor only refuses.
    assert methods(graphs.BackwardStaticGraphView) == ["__init__"] + TEXT + QUERIES + OUT_ADJACENCY
    assert methods(graphs.BidirectionalStaticGraph) == ["__init__", "get_forward_graph", "get_backward_graph"] + TEXT


def test_signatures():
    assert graphs.DynamicGraph.add_directed_edge.__doc__.startswith("add_directed_edge(self, source: int, target: int, property: object | None = None) -> int")
    assert graphs.DynamicGraph.add_undirected_edge.__doc__.startswith(
        "add_undirected_edge(self, lhs: int, rhs: int, property: object | None = None) -> tuple[int, int]"
    )
    assert graphs.DynamicGraph.get_out_edge_indices.__doc__.startswith("get_out_edge_indices(self, vertex: int) -> collections.abc.Iterator[int]")
    assert graphs.StaticGraphBuilder.get_out_edge_indices.__doc__.startswith("get_out_edge_indices(self, vertex: int) -> list[int]")
    assert graphs.StaticGraph.__init__.__doc__.splitlines()[:2] == [
        "__init__(self) -> None",
        "__init__(self, arg: vurevoz._vurevoz.graphs.StaticGraphBuilder, /) -> None",
    ]
    assert graphs.BidirectionalStaticGraph.get_backward_graph.__doc__.startswith("get_backward_graph(self) -> vurevoz._vurevoz.graphs.BackwardStaticGraphView")
    assert graphs.is_symmetric.__doc__.splitlines()[:4] == [
        f"is_symmetric(graph: vurevoz._vurevoz.graphs.{name}) -> bool"
        for name in ("DynamicGraph", "StaticGraphBuilder", "StaticGraph", "BackwardStaticGraphView")
    ]


def test_iterator_classes_are_not_attributes_of_the_module():
    graph = graphs.DynamicGraph()
    graph.add_vertex()
    list(graph.get_vertex_indices())
    assert [name for name in vars(graphs) if " " in name] == []


def test_module_contents_in_definition_order():
    assert [name for name in vars(graphs) if not name.startswith("__")] == [
        "WeisfeilerLeman2Signature",
        "WeisfeilerLeman3Signature",
        "ColorRefinementCertificate",
        "WeisfeilerLeman2Certificate",
        "WeisfeilerLeman3Certificate",
        "DynamicGraph",
        "StaticGraphBuilder",
        "StaticGraph",
        "BackwardStaticGraphView",
        "BidirectionalStaticGraph",
        "DynamicGraphTraversalVisitor",
        "StaticGraphTraversalVisitor",
        "BackwardStaticGraphViewTraversalVisitor",
        "is_loopless",
        "is_multi_graph",
        "is_symmetric",
        "is_simple_undirected",
        "strong_components",
        "breadth_first_search",
        "breadth_first_visit",
        "depth_first_search",
        "depth_first_visit",
        "topological_sort",
        "color_refinement_certificate",
        "weisfeiler_leman_2_certificate",
        "weisfeiler_leman_3_certificate",
        "dijkstra_shortest_paths",
        "floyd_warshall_all_pairs_shortest_paths",
    ]


def test_each_algorithm_tries_dynamic_then_static_then_backward():
    overloads = graphs.color_refinement_certificate.__nb_signature__
    assert [signature[0].split("graph: ")[1].split(")")[0] for signature in overloads] == [
        "vurevoz._vurevoz.graphs.DynamicGraph",
        "vurevoz._vurevoz.graphs.StaticGraph",
        "vurevoz._vurevoz.graphs.BackwardStaticGraphView",
    ]
