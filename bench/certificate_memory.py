"""Measures the peak memory of Weisfeiler-Leman certificate runs against the
working memory that the run's guard counts for them.

Each run happens in a fresh interpreter: the graph is built, the peak resident
size is reset (/proc/self/clear_refs), the certificate is computed, and the
rise of the peak above the resident size before the call is reported beside
the bytes the guard counted by the end of the run (its fixed buffers and every
round summary). Linux only. Run: python bench/certificate_memory.py [--seed N]
"""

import json
import sys
import textwrap

from child_processes import run
from command_line import benchmark_parser

# The byte counts of the guard in src/graphs/certificates (working_memory.hpp,
# positioned_graph.hpp, round_scheme.hpp, weisfeiler_leman.hpp), for K = 2, 3;
# keep them in step with it.
COLOR = 4
OVERHEAD = 32
SUMMARY_ENTRY = 40  # (Signature<K>, count)
ROUND_SUMMARY = 24  # the vector of one round's entries
TABLE_SLOT = {2: 20, 3: 36}  # (AtomicType<K>, Color)
RECORD = 24  # (neighbour span, element)


def color_order_bytes(num_elements):
    return num_elements * 32 + 1025 * 8 + 2 * OVERHEAD


def positioned_graph_bytes(n, m):
    return n * 64 + m * 12 + 1025 * 12 + 10 * OVERHEAD


def fixed_bytes(k, n, m):
    tuples = n**k
    throughout = tuples * n * k * COLOR + tuples * COLOR + 2 * OVERHEAD
    initial = n * n + tuples * 4 * (TABLE_SLOT[k] + 1)
    refinement = tuples * (COLOR + 8 + RECORD + 16) + color_order_bytes(tuples) + 5 * OVERHEAD
    output = tuples * (8 + 16) + color_order_bytes(tuples) + 2 * OVERHEAD
    return positioned_graph_bytes(n, m) + throughout + max(initial, refinement, output)


def summary_bytes(k, n, num_signatures):
    signature_heap = k * n * k * COLOR + OVERHEAD
    return num_signatures * (SUMMARY_ENTRY + signature_heap) + 3 * ROUND_SUMMARY + OVERHEAD


RUN = textwrap.dedent(
    """
    import json, random, resource, sys
    from vurevoz import graphs

    k, shape, n, seed = int(sys.argv[1]), sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    builder = graphs.StaticGraphBuilder()
    for _ in range(n):
        builder.add_vertex()
    if shape == "path":
        edges = [(v, v + 1) for v in range(n - 1)]
    elif shape == "cycle":
        edges = [(v, (v + 1) % n) for v in range(n)]
    else:
        rng = random.Random(seed)
        edges = [(v, rng.randrange(n)) for v in range(n) for _ in range(2)]
    for source, target in edges:
        builder.add_directed_edge(source, target)
    graph = graphs.StaticGraph(builder)
    del builder

    def status(key):
        for line in open("/proc/self/status"):
            if line.startswith(key):
                return int(line.split()[1]) * 1024

    function = graphs.weisfeiler_leman_2_certificate if k == 2 else graphs.weisfeiler_leman_3_certificate
    with open("/proc/self/clear_refs", "w") as refs:
        refs.write("5")
    before = status("VmRSS:")
    certificate = function(graph)
    peak = status("VmHWM:") - before
    counts = [len(summary) for summary in certificate.get_round_summaries()]
    print(json.dumps({"m": len(edges), "peak": peak, "counts": counts}))
    """
)


def measure(k, shape, n, seed):
    done = run([sys.executable, "-c", RUN, str(k), shape, str(n), str(seed)], check=True)
    result = json.loads(done.stdout)
    estimate = fixed_bytes(k, n, result["m"]) + sum(summary_bytes(k, n, count) for count in result["counts"])
    return result["peak"], estimate, len(result["counts"])


CASES = [
    (2, "path", 100),
    (2, "path", 300),
    (2, "cycle", 300),
    (2, "random", 100),
    (2, "random", 300),
    (2, "cycle", 600),
    (3, "path", 20),
    (3, "path", 40),
    (3, "cycle", 40),
    (3, "random", 20),
    (3, "random", 40),
    (3, "path", 60),
    (3, "cycle", 60),
    (3, "random", 60),
]


def main():
    parser = benchmark_parser(__doc__)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    print(f"{'run':<22} {'rounds':>6} {'peak MiB':>10} {'estimate MiB':>13} {'estimate/peak':>14}")
    for k, shape, n in CASES:
        peak, estimate, rounds = measure(k, shape, n, args.seed)
        print(f"WL-{k} {shape:<7} n={n:<5}    {rounds:>6} {peak / 2**20:>10.1f} {estimate / 2**20:>13.1f} {estimate / peak:>14.2f}")


if __name__ == "__main__":
    main()
