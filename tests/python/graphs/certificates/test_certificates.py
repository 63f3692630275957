import random
import subprocess
import sys
from collections import Counter

import pytest
from vurevoz import graphs

CR_ONE_EDGE = "ColorRefinementCertificate(round_summaries=[[((0, []), 1), ((0, [0]), 1)], [((0, []), 1), ((1, [0]), 1)]], colors=[(0, 1), (1, 0)])"
CERTIFICATE_FUNCTIONS = [
    graphs.color_refinement_certificate,
    graphs.weisfeiler_leman_2_certificate,
    graphs.weisfeiler_leman_3_certificate,
]


def filled(graph, properties, edges):
    """`graph` (a dynamic graph or a static graph builder) with the given vertices and edges."""
    for prop in properties:
        graph.add_vertex(prop)
    for source, target, *prop in edges:
        graph.add_directed_edge(source, target, *prop)
    return graph


def builder_of(properties, edges):
    return filled(graphs.StaticGraphBuilder(), properties, edges)


def dynamic_graph(properties, edges):
    return filled(graphs.DynamicGraph(), properties, edges)


def static_graph(properties, edges):
    return graphs.StaticGraph(builder_of(properties, edges))


def forward_graph(properties, edges):
    return graphs.BidirectionalStaticGraph(builder_of(properties, edges)).get_forward_graph()


def backward_graph(properties, edges):
    """The backward view of the reversed edges, so that it reads as the given graph."""
    reversed_edges = [(target, source, *prop) for source, target, *prop in edges]
    return graphs.BidirectionalStaticGraph(builder_of(properties, reversed_edges)).get_backward_graph()


GRAPH_MAKERS = [dynamic_graph, static_graph, forward_graph, backward_graph]


@pytest.fixture(params=GRAPH_MAKERS, ids=lambda maker: maker.__name__)
def make_graph(request):
    return request.param


def test_colour_refinement_of_one_edge_forward_and_backward():
    one_edge = (["p", "p"], [(0, 1)])
    assert str(graphs.color_refinement_certificate(dynamic_graph(*one_edge))) == CR_ONE_EDGE
    assert str(graphs.color_refinement_certificate(static_graph(*one_edge))) == CR_ONE_EDGE

    # The backward view of the same static graph reverses the edge: vertex 1
    # now has the neighbour, so only the final colours change.
    backward = graphs.BidirectionalStaticGraph(builder_of(*one_edge)).get_backward_graph()
    certificate = graphs.color_refinement_certificate(backward)
    assert certificate.get_round_summaries() == [[((0, []), 1), ((0, [0]), 1)], [((0, []), 1), ((1, [0]), 1)]]
    assert certificate.get_colors() == [(0, 0), (1, 1)]


def test_weisfeiler_leman_2_of_one_edge_forward_and_backward(make_graph):
    certificate = graphs.weisfeiler_leman_2_certificate(make_graph(["p", "p"], [(0, 1)]))
    summaries = certificate.get_round_summaries()
    assert len(summaries) == 2
    assert [count for _, count in summaries[0]] == [1, 1, 1, 1]
    first_signature = summaries[0][0][0]
    assert isinstance(first_signature, graphs.WeisfeilerLeman2Signature)
    assert str(first_signature) == "(0, [[0, 0], [0, 0], [1, 2], [1, 2]])"
    assert [signature.color for signature, _ in summaries[1]] == [0, 1, 2, 3]
    assert certificate.get_colors() == [(0, 0), (1, 3), (2, 1), (3, 2)]

    # The reversed edge gives the same colours per tuple index: the tuples
    # (0, 1) and (1, 0) swap their atomic types, and so their first colours.
    backward = graphs.BidirectionalStaticGraph(builder_of(["p", "p"], [(0, 1)])).get_backward_graph()
    assert graphs.weisfeiler_leman_2_certificate(backward) == certificate


@pytest.mark.parametrize(
    "function, text",
    [
        (graphs.color_refinement_certificate, "ColorRefinementCertificate(round_summaries=[[]], colors=[])"),
        (graphs.weisfeiler_leman_2_certificate, "WeisfeilerLeman2Certificate(round_summaries=[[]], colors=[])"),
        (graphs.weisfeiler_leman_3_certificate, "WeisfeilerLeman3Certificate(round_summaries=[[]], colors=[])"),
    ],
)
def test_empty_graph(make_graph, function, text):
    assert str(function(make_graph([], []))) == text


@pytest.mark.parametrize(
    "edges, function, summaries",
    [
        ([], graphs.color_refinement_certificate, "[[((0, []), 1)]]"),
        ([(0, 0)], graphs.color_refinement_certificate, "[[((0, [0]), 1)]]"),
        ([], graphs.weisfeiler_leman_2_certificate, "[[((0, [[0, 0], [0, 0]]), 1)]]"),
        ([], graphs.weisfeiler_leman_3_certificate, "[[((0, [[0, 0, 0], [0, 0, 0], [0, 0, 0]]), 1)]]"),
    ],
)
def test_one_vertex(make_graph, edges, function, summaries):
    certificate = function(make_graph(["p"], edges))
    assert str(certificate).split("round_summaries=")[1] == f"{summaries}, colors=[(0, 0)])"


def test_a_stable_first_colouring_gives_one_round(make_graph):
    cycle = make_graph(["p"] * 3, [(0, 1), (1, 2), (2, 0)])
    assert graphs.color_refinement_certificate(cycle).get_round_summaries() == [[((0, [0]), 3)]]


def test_properties_start_the_colours_by_their_first_storage():
    graph = graphs.DynamicGraph()
    graph.add_vertex("a")
    graph.add_vertex("b")
    graph.remove_vertex(0)
    certificate = graphs.color_refinement_certificate(graph)
    assert str(certificate) == "ColorRefinementCertificate(round_summaries=[[((1, []), 1)], [((0, []), 1)]], colors=[(0, 1)])"


def test_gaps_in_dynamic_vertex_indices():
    with_gap = dynamic_graph(["a", "b", "c"], [])
    with_gap.remove_vertex(1)
    for source, target in [(0, 2), (2, 0), (2, 2)]:
        with_gap.add_directed_edge(source, target)

    # The same graph numbered 0, 1, with "c" still at property index 2.
    without_gap = dynamic_graph(["a", "b", "c"], [])
    without_gap.remove_vertex(2)
    without_gap.remove_vertex(1)
    assert without_gap.add_vertex("c") == 1
    for source, target in [(0, 1), (1, 0), (1, 1)]:
        without_gap.add_directed_edge(source, target)

    with_gap_cr = graphs.color_refinement_certificate(with_gap)
    without_gap_cr = graphs.color_refinement_certificate(without_gap)
    assert sorted(vertex for _, vertex in with_gap_cr.get_colors()) == [0, 2]
    assert with_gap_cr.get_round_summaries() == without_gap_cr.get_round_summaries()
    assert [color for color, _ in with_gap_cr.get_colors()] == [color for color, _ in without_gap_cr.get_colors()]
    for function in (graphs.weisfeiler_leman_2_certificate, graphs.weisfeiler_leman_3_certificate):
        assert function(with_gap) == function(without_gap)


def test_parallel_edges_and_edge_properties(make_graph):
    single = make_graph(["p", "p"], [(0, 1, "x")])
    parallel = make_graph(["p", "p"], [(0, 1, "x"), (0, 1, "x")])
    other_property = make_graph(["p", "p"], [(0, 1, "y")])

    assert graphs.color_refinement_certificate(parallel).get_round_summaries()[0][1] == ((0, [0, 0]), 1)
    assert graphs.color_refinement_certificate(parallel) != graphs.color_refinement_certificate(single)
    for function in CERTIFICATE_FUNCTIONS:
        assert function(other_property) == function(single)
    # The atomic types see only whether an edge exists.
    for function in (graphs.weisfeiler_leman_2_certificate, graphs.weisfeiler_leman_3_certificate):
        assert function(parallel) == function(single)


def test_a_loop_changes_the_atomic_types():
    plain = dynamic_graph(["p", "p"], [(0, 1)])
    looped = dynamic_graph(["p", "p"], [(0, 1), (1, 1)])
    for function in (graphs.weisfeiler_leman_2_certificate, graphs.weisfeiler_leman_3_certificate):
        assert function(plain).get_round_summaries()[0] != function(looped).get_round_summaries()[0]


@pytest.mark.parametrize("k, function", [(2, graphs.weisfeiler_leman_2_certificate), (3, graphs.weisfeiler_leman_3_certificate)])
def test_weisfeiler_leman_rounds(make_graph, k, function):
    properties = ["a", "b", "a", "a", "b"]
    edges = [(0, 1), (1, 2), (2, 0), (3, 3), (3, 4), (4, 3)]
    n = len(properties)
    certificate = function(make_graph(properties, edges))
    summaries = certificate.get_round_summaries()
    for summary in summaries:
        assert sum(count for _, count in summary) == n**k
        assert [signature for signature, _ in summary] == sorted(signature for signature, _ in summary)
        for signature, _ in summary:
            assert len(signature.neighbor_colors) == k * n
            assert all(signature.neighbor_colors.count(entry) % k == 0 for entry in signature.neighbor_colors)
    # The last round only confirms the colouring of the round before.
    assert [s.color for s, _ in summaries[-1]] == list(range(len(summaries[-1])))
    assert len(summaries[-1]) == len(summaries[-2])
    colors = certificate.get_colors()
    assert sorted(index for _, index in colors) == list(range(n**k))
    assert colors == sorted(colors)
    assert max(color for color, _ in colors) == len(summaries[-1]) - 1


def test_colour_refinement_rounds_end_when_no_class_splits(make_graph):
    # A directed path: each round tells one more vertex from the end apart.
    n = 5
    certificate = graphs.color_refinement_certificate(make_graph(["p"] * n, [(i, i + 1) for i in range(n - 1)]))
    summaries = certificate.get_round_summaries()
    assert [len(summary) for summary in summaries] == [2, 3, 4, 5, 5]
    assert sorted(color for color, _ in certificate.get_colors()) == list(range(n))


def plain_colour_refinement(properties, edges):
    """The certificate's round summaries and colours, by sorting every vertex's
    signature each round: colours start as the order of first appearance of
    the properties."""
    first_seen = {}
    coloring = [first_seen.setdefault(prop, len(first_seen)) for prop in properties]
    successors = [[] for _ in properties]
    for source, target in edges:
        successors[source].append(target)
    summaries = []
    while True:
        signatures = [(coloring[v], tuple(sorted(coloring[w] for w in successors[v]))) for v in range(len(properties))]
        counts = Counter(signatures)
        distinct = sorted(counts)
        summaries.append([((color, list(row)), counts[(color, row)]) for color, row in distinct])
        rank = {signature: position for position, signature in enumerate(distinct)}
        refined = [rank[signature] for signature in signatures]
        if refined == coloring:
            return summaries, sorted((color, vertex) for vertex, color in enumerate(coloring))
        coloring = refined


def rows_within_the_packing(rng):
    properties = [rng.randrange(3) for _ in range(1500)]
    return properties, [(v, rng.randrange(1500)) for v in range(1500) for _ in range(rng.randrange(4))]


def rows_beyond_the_packing(rng):
    # Hubs with rows longer than 64 colours fit into one number, equal in
    # their first colours and told apart only at their ends, in a class of
    # several hundred vertices.
    properties, edges = rows_within_the_packing(rng)
    for hub in range(40):
        edges += [(hub, 1000 + k) for k in range(70)] + [(hub, 1100 + hub % 7)]
    return properties, edges


@pytest.mark.parametrize("make_graph_of", [rows_within_the_packing, rows_beyond_the_packing])
def test_colour_refinement_equals_sorting_every_signature(make_graph, make_graph_of):
    properties, edges = make_graph_of(random.Random(5))
    summaries, colors = plain_colour_refinement(properties, edges)
    certificate = graphs.color_refinement_certificate(make_graph(properties, edges))
    assert len(summaries) > 2
    assert certificate.get_round_summaries() == summaries
    assert certificate.get_colors() == colors


def test_certificates_of_one_graph_are_equal_values_across_graph_types():
    graph = (["a", "b", "a"], [(0, 1), (1, 2), (2, 0), (0, 0)])
    for function in CERTIFICATE_FUNCTIONS:
        certificates = [function(maker(*graph)) for maker in GRAPH_MAKERS]
        assert all(certificate == certificates[0] for certificate in certificates)
        assert len({hash(certificate) for certificate in certificates}) == 1
        assert {str(certificate) for certificate in certificates} == {str(certificates[0])}


def test_results_are_copies():
    certificate = graphs.weisfeiler_leman_2_certificate(dynamic_graph(["p", "p"], [(0, 1)]))
    before = str(certificate)
    signature, _ = certificate.get_round_summaries()[0][0]
    signature.color = 99
    signature.neighbor_colors = []
    certificate.get_colors().clear()
    assert str(certificate) == before
    assert certificate.get_round_summaries()[0][0][0].color == 0


@pytest.mark.parametrize("function", CERTIFICATE_FUNCTIONS)
def test_only_the_three_graph_types_are_accepted(function):
    builder = builder_of(["p"], [])
    for argument in (builder, graphs.BidirectionalStaticGraph(builder_of(["p"], [])), None, 0):
        with pytest.raises(TypeError):
            function(argument)
    assert function(graph=dynamic_graph(["p"], [])) == function(dynamic_graph(["p"], []))


@pytest.mark.parametrize(
    "function, num_vertices",
    [
        # Well beyond any machine's memory; the second also overflows 64 bits.
        (graphs.weisfeiler_leman_2_certificate, 20_000),
        (graphs.weisfeiler_leman_3_certificate, 2_000),
        (graphs.weisfeiler_leman_3_certificate, 30_000),
    ],
)
def test_working_memory_that_cannot_be_had_raises_memory_error(function, num_vertices):
    builder = graphs.StaticGraphBuilder()
    for _ in range(num_vertices):
        builder.add_vertex()
    with pytest.raises(MemoryError, match="Weisfeiler-Leman refinement of .* vertices needs about .* bytes"):
        function(graphs.StaticGraph(builder))


GUARDED_RUN = """
import resource
from vurevoz import graphs

builder = graphs.StaticGraphBuilder()
for _ in range({num_vertices}):
    builder.add_vertex()
for vertex in range({num_vertices} - 1):
    builder.add_directed_edge(vertex, vertex + 1)
path = graphs.StaticGraph(builder)
used = int(open("/proc/self/statm").read().split()[0]) * resource.getpagesize()
resource.setrlimit(resource.RLIMIT_AS, (used + {room}, resource.RLIM_INFINITY))
try:
    graphs.weisfeiler_leman_{k}_certificate(path)
except MemoryError as error:
    print("MemoryError:", error)
"""


@pytest.mark.skipif(not sys.platform.startswith("linux"), reason="reads /proc")
@pytest.mark.parametrize(
    "k, num_vertices, room, refused",
    [
        # The fixed buffers do not fit.
        (3, 100, 2**30, "working memory, but"),
        # The fixed buffers fit, the round summaries kept for the certificate
        # outgrow the room after a few rounds.
        (3, 100, 6 * 2**30, "working memory by round"),
        (3, 40, 2**28, "working memory by round"),
        (2, 300, 2**29, "working memory by round"),
    ],
)
def test_a_run_beyond_the_address_space_limit_raises_memory_error_before_taking_it(k, num_vertices, room, refused):
    # In a child process: a guard that lets the run through would only meet
    # the child's own limit. The rounds before the refusal take a while.
    script = GUARDED_RUN.format(k=k, num_vertices=num_vertices, room=room)
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=900)
    assert done.returncode == 0, done.stderr
    assert done.stdout.startswith(f"MemoryError: {k}-dimensional Weisfeiler-Leman refinement of {num_vertices} vertices needs about "), done.stdout
    assert refused in done.stdout


def test_far_apart_vertex_and_property_indices():
    # Many stored properties and vertex indices, few vertices left.
    graph = dynamic_graph(range(3000), [(2999, 1500)])
    for vertex in range(2999):
        if vertex != 1500:
            graph.remove_vertex(vertex)
    assert str(graphs.color_refinement_certificate(graph)) == (
        "ColorRefinementCertificate(round_summaries=[[((1500, []), 1), ((2999, [1500]), 1)], [((0, []), 1), ((1, [0]), 1)]], colors=[(0, 1500), (1, 2999)])"
    )
    compact = dynamic_graph(["a", "b"], [(1, 0)])
    for function in (graphs.weisfeiler_leman_2_certificate, graphs.weisfeiler_leman_3_certificate):
        assert function(graph) == function(compact)


def test_dynamic_graph_in_table_order_matches_the_static_graph():
    # Enough vertices that the hash tables list them out of index order.
    properties = [vertex % 5 for vertex in range(400)]
    edges = [(vertex, (7 * vertex + 3) % 400) for vertex in range(400)] + [(vertex, vertex // 2) for vertex in range(400)]
    dynamic = dynamic_graph(properties, edges)
    assert graphs.color_refinement_certificate(dynamic) == graphs.color_refinement_certificate(static_graph(properties, edges))

    removed = set(range(0, 400, 3))
    for vertex in removed:
        dynamic.remove_vertex(vertex)
    colors = graphs.color_refinement_certificate(dynamic).get_colors()
    assert colors == sorted(colors)
    assert sorted(vertex for _, vertex in colors) == sorted(set(range(400)) - removed)
