"""What the benchmarks that compare two builds in one run share: running a benchmark script under
this tree's interpreter and under another build's, alternately, and keeping each one's best."""

import json
import os
import sys

from child_processes import run


def best_of_alternations(script, options, against, repeat):
    """Runs `script --json *options` under this interpreter (with this PYTHONPATH) and under
    `against` (PYTHON [PYTHONPATH]), alternately, `repeat` times. The script prints a JSON object
    of rows by label, each a list of numbers: a count, then times. Gives, per label in the order
    the rows came, the pair (this build's row, the other build's row), each row its count and the
    least of each time over the runs."""
    runs = {"this": (sys.executable, os.environ.get("PYTHONPATH", "")), "other": (against[0], against[1] if len(against) > 1 else "")}
    best = {}
    for _ in range(repeat):
        for build, (python, path) in runs.items():
            command = [python, script, "--json", *options]
            output = run(command, check=True, env={**os.environ, "PYTHONPATH": path}).stdout
            for label, row in json.loads(output).items():
                previous = best.get((build, label))
                best[(build, label)] = row if previous is None else [row[0], *map(min, previous[1:], row[1:])]
    labels = dict.fromkeys(label for _, label in best)
    return {label: (best[("this", label)], best[("other", label)]) for label in labels}
