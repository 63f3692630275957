"""Times colour refinement against networkx's Weisfeiler-Lehman graph hash, and
the 2-dimensional Weisfeiler-Leman certificate on small graphs.

Needs networkx in the environment (`pip install networkx`); it is not a test
dependency. Run: python bench/certificates.py [--seed N] [--repeat N]
"""

import random
import warnings

from command_line import benchmark_parser, import_peers, whole_number
from timing import best_time
from vurevoz import graphs

NUM_LABELS = 4
OUT_DEGREE = 3


def random_graph(num_vertices, rng):
    labels = [rng.randrange(NUM_LABELS) for _ in range(num_vertices)]
    edges = [(source, rng.randrange(num_vertices)) for source in range(num_vertices) for _ in range(OUT_DEGREE)]
    return labels, edges


def filled(graph, labels, edges):
    """`graph` (a dynamic graph or a static graph builder) with the given vertices and edges."""
    for label in labels:
        graph.add_vertex(label)
    for source, target in edges:
        graph.add_directed_edge(source, target)
    return graph


def to_static_graph(labels, edges):
    return graphs.StaticGraph(filled(graphs.StaticGraphBuilder(), labels, edges))


def to_dynamic_graph(labels, edges):
    return filled(graphs.DynamicGraph(), labels, edges)


def to_networkx(nx, labels, edges):
    """networkx hashes no multigraphs; the few parallel random edges merge."""
    graph = nx.DiGraph()
    graph.add_nodes_from((vertex, {"label": str(label)}) for vertex, label in enumerate(labels))
    graph.add_edges_from(edges)
    return graph


def bench_color_refinement(nx, num_vertices, rng, repeat):
    labels, edges = random_graph(num_vertices, rng)
    static_graph = to_static_graph(labels, edges)
    dynamic_graph = to_dynamic_graph(labels, edges)
    nx_graph = to_networkx(nx, labels, edges)

    static_time, certificate = best_time(repeat, graphs.color_refinement_certificate, static_graph)
    dynamic_time, _ = best_time(repeat, graphs.color_refinement_certificate, dynamic_graph)
    rounds = len(certificate.get_round_summaries())
    nx_time, _ = best_time(repeat, lambda: nx.weisfeiler_lehman_graph_hash(nx_graph, node_attr="label", iterations=rounds))
    print(
        f"colour refinement, n={num_vertices:>6}, m={len(edges):>6}, {rounds} rounds: "
        f"StaticGraph {static_time * 1e3:8.1f} ms, DynamicGraph {dynamic_time * 1e3:8.1f} ms, "
        f"networkx WL hash {nx_time * 1e3:9.1f} ms; "
        f"networkx/StaticGraph {nx_time / static_time:6.1f}x, networkx/DynamicGraph {nx_time / dynamic_time:6.1f}x"
    )


def bench_weisfeiler_leman(function, num_vertices, rng, repeat):
    labels, edges = random_graph(num_vertices, rng)
    static_graph = to_static_graph(labels, edges)
    elapsed, certificate = best_time(repeat, function, static_graph)
    print(f"{function.__name__}, n={num_vertices:>3}, m={len(edges):>4}: {elapsed * 1e3:9.1f} ms, {len(certificate.get_round_summaries())} rounds")


def main():
    parser = benchmark_parser(__doc__)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--repeat", type=whole_number(1), default=3)
    args = parser.parse_args()
    (nx,) = import_peers(parser, "networkx")
    rng = random.Random(args.seed)
    # networkx notes on every directed hash that its directed hashes changed in 3.5.
    warnings.filterwarnings("ignore", message="The hashes produced for directed graphs changed")

    for num_vertices in (10**4, 10**5):
        bench_color_refinement(nx, num_vertices, rng, args.repeat)
    for num_vertices in (50, 75, 100):
        bench_weisfeiler_leman(graphs.weisfeiler_leman_2_certificate, num_vertices, rng, args.repeat)
    for num_vertices in (10, 20):
        bench_weisfeiler_leman(graphs.weisfeiler_leman_3_certificate, num_vertices, rng, args.repeat)


if __name__ == "__main__":
    main()
