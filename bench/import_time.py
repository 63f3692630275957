"""How long the first `import vurevoz` takes in a fresh interpreter, in all and step by step: the
packages that it loads first, redozurarov and duvur, then vurevoz's own (the extension's file and
the set-up of its classes). Each of --runs fresh processes imports the three in this order and
prints the seconds of each step; the table gives the best and the median of each. The figures
include what the set-ups do besides making the classes: each extension's set-up holds back the
signals that Python handles while it runs on the main thread. Run time: about 0.2 s per run. No extra dependency. Run:
    python bench/import_time.py [--runs N]
"""

import statistics
import sys

from child_processes import run
from command_line import benchmark_parser, whole_number

# The child: the seconds of each step of the import, on one line.
STEPS = """
import time
start = time.perf_counter()
import redozurarov.diagnostics, redozurarov.serialization
after_redozurarov = time.perf_counter()
import duvur
after_duvur = time.perf_counter()
import vurevoz
end = time.perf_counter()
print(after_redozurarov - start, after_duvur - after_redozurarov, end - after_duvur, end - start)
"""
STEP_NAMES = ["redozurarov", "duvur", "vurevoz's own", "import vurevoz"]


def main():
    parser = benchmark_parser(__doc__)
    parser.add_argument("--runs", type=whole_number(1), default=40, help="the fresh processes that import (default 40)")
    arguments = parser.parse_args()
    rows = [[float(seconds) for seconds in run([sys.executable, "-c", STEPS], check=True).stdout.split()] for _ in range(arguments.runs)]
    print(f"{'step':<16} {'best ms':>8} {'median ms':>10}")
    for index, name in enumerate(STEP_NAMES):
        seconds = [row[index] for row in rows]
        print(f"{name:<16} {min(seconds) * 1000:>8.1f} {statistics.median(seconds) * 1000:>10.1f}", flush=True)


if __name__ == "__main__":
    main()
