"""Times building a graph from Python and the traversal, component, ordering
and shortest-path functions of `vurevoz.graphs` against igraph and networkx,
side by side on the same random directed multigraph.

Needs igraph and networkx in the environment (`pip install igraph networkx`);
they are not test dependencies. Run:
    python bench/graphs.py [--vertices N] [--edges M] [--seed S] [--repeat R]
"""

import random

from command_line import benchmark_parser, import_peers, whole_number
from timing import best_time
from vurevoz import graphs


def random_edges(num_vertices, num_edges, rng):
    """Random (source, target) pairs sorted by source, so that the static
    graph keeps their positions as edge indices."""
    return sorted((rng.randrange(num_vertices), rng.randrange(num_vertices)) for _ in range(num_edges))


def acyclic_variant(edges):
    """The same pairs, each pointing from the smaller to the larger vertex,
    without loops: a DAG."""
    return sorted({(min(edge), max(edge)) for edge in edges if edge[0] != edge[1]})


def fill(graph, num_vertices, edges):
    """Adds the vertices and edges one call at a time, as a Python program does."""
    for _ in range(num_vertices):
        graph.add_vertex()
    for source, target in edges:
        graph.add_directed_edge(source, target)
    return graph


def build_static(num_vertices, edges):
    return graphs.StaticGraph(fill(graphs.StaticGraphBuilder(), num_vertices, edges))


def build_dynamic(num_vertices, edges):
    return fill(graphs.DynamicGraph(), num_vertices, edges)


def build_igraph(igraph, num_vertices, edges):
    return igraph.Graph(n=num_vertices, edges=edges, directed=True)


def build_networkx(nx, num_vertices, edges, weights=None):
    graph = nx.MultiDiGraph()
    graph.add_nodes_from(range(num_vertices))
    if weights is None:
        graph.add_edges_from(edges)
    else:
        graph.add_weighted_edges_from((source, target, weight) for (source, target), weight in zip(edges, weights))
    return graph


def main():
    parser = benchmark_parser(__doc__)
    parser.add_argument("--vertices", type=whole_number(1), default=100_000)
    parser.add_argument("--edges", type=whole_number(1), default=1_000_000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--repeat", type=whole_number(1), default=3)
    arguments = parser.parse_args()
    igraph, nx = import_peers(parser, "igraph", "networkx")

    rng = random.Random(arguments.seed)
    n = arguments.vertices
    edges = random_edges(n, arguments.edges, rng)
    dag_edges = acyclic_variant(edges)
    weights = [rng.uniform(0.0, 10.0) for _ in edges]
    repeat = arguments.repeat

    print(f"random directed multigraph: {n} vertices, {len(edges)} edges (DAG variant: {len(dag_edges)} edges), seed {arguments.seed}, best of {repeat}")

    ours_build, ours = best_time(repeat, build_static, n, edges)
    igraph_build, ig = best_time(repeat, build_igraph, igraph, n, edges)
    networkx_build, nxg = best_time(repeat, build_networkx, nx, n, edges)
    nx_weighted = build_networkx(nx, n, edges, weights)
    ours_dag = build_static(n, dag_edges)
    ig_dag = build_igraph(igraph, n, dag_edges)
    nx_dag = build_networkx(nx, n, dag_edges)

    rows = [
        ("build from Python", ours_build, igraph_build, networkx_build),
        (
            "breadth-first search",
            best_time(repeat, graphs.breadth_first_search, ours, [0])[0],
            best_time(repeat, ig.bfs, 0)[0],
            best_time(repeat, lambda: dict(nx.bfs_predecessors(nxg, 0)))[0],
        ),
        (
            "depth-first search",
            best_time(repeat, graphs.depth_first_search, ours, [0])[0],
            best_time(repeat, ig.dfs, 0)[0],
            best_time(repeat, lambda: nx.dfs_predecessors(nxg, 0))[0],
        ),
        (
            "strong components",
            best_time(repeat, graphs.strong_components, ours)[0],
            best_time(repeat, ig.connected_components, "strong")[0],
            best_time(repeat, lambda: list(nx.strongly_connected_components(nxg)))[0],
        ),
        (
            "topological sort (DAG)",
            best_time(repeat, graphs.topological_sort, ours_dag)[0],
            best_time(repeat, ig_dag.topological_sorting)[0],
            best_time(repeat, lambda: list(nx.topological_sort(nx_dag)))[0],
        ),
        (
            "Dijkstra from one source",
            best_time(repeat, graphs.dijkstra_shortest_paths, ours, weights, [0])[0],
            best_time(repeat, lambda: ig.distances(0, weights=weights, algorithm="dijkstra"))[0],
            best_time(repeat, nx.dijkstra_predecessor_and_distance, nx_weighted, 0)[0],
        ),
    ]

    print(f"{'':26} {'vurevoz':>10} {'igraph':>10} {'networkx':>10} {'igraph/ours':>12} {'networkx/ours':>14}")
    for name, ours_time, igraph_time, networkx_time in rows:
        print(
            f"{name:26} {ours_time * 1e3:8.1f}ms {igraph_time * 1e3:8.1f}ms {networkx_time * 1e3:8.1f}ms "
            f"{igraph_time / ours_time:11.2f}x {networkx_time / ours_time:13.1f}x"
        )

    dynamic_build, dynamic = best_time(1, build_dynamic, n, edges)
    dynamic_weights = dict(enumerate(weights))
    print("\nDynamicGraph (hash-table storage), same graph:")
    for name, seconds in [
        ("build from Python", dynamic_build),
        ("breadth-first search", best_time(repeat, graphs.breadth_first_search, dynamic, [0])[0]),
        ("depth-first search", best_time(repeat, graphs.depth_first_search, dynamic, [0])[0]),
        ("strong components", best_time(repeat, graphs.strong_components, dynamic)[0]),
        ("Dijkstra from one source", best_time(repeat, graphs.dijkstra_shortest_paths, dynamic, dynamic_weights, [0])[0]),
    ]:
        print(f"{name:26} {seconds * 1e3:8.1f}ms")


if __name__ == "__main__":
    main()
