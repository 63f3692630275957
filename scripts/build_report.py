#!/usr/bin/env python3
"""Reports the compiler time of a build tree from its .ninja_log: the total
compiler CPU time, the slowest units and every unit over the per-unit budget.
It reports only: timings on shared machines are noisy, so it never fails.

    python scripts/build_report.py [BUILD_DIR] [--top N] [--budget SECONDS]

BUILD_DIR defaults to build/package. A unit's time is its last build's
wall-clock time as ninja logged it; with several jobs in parallel that is
more than the unit takes alone on an idle core.
"""

import argparse
import re
import sys
from pathlib import Path


# A path in a build statement: escaped characters ("$ ", "$:", "$$") or plain ones.
NINJA_PATH = re.compile(r"(?:\$.|[^\s$:|])+")


def built_outputs(manifest):
    """The explicit outputs of every build statement in a build.ninja, or None
    without one. The log keeps lines of units whose sources were removed since;
    only what the manifest still builds belongs in the report."""
    if not manifest.is_file():
        return None
    outputs = set()
    for line in manifest.read_text(encoding="utf-8").splitlines():
        if not line.startswith("build "):
            continue
        rest = line[len("build "):]
        while (path := NINJA_PATH.match(rest)) is not None:
            outputs.add(re.sub(r"\$(.)", r"\1", path.group()))
            rest = rest[path.end():].lstrip(" ")
    return outputs


def compile_times(log, outputs=None):
    """Seconds of the last build of every object file in a .ninja_log that is
    among `outputs` (every one when None)."""
    times = {}
    for line in log.read_text(encoding="utf-8").splitlines():
        if line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) < 4 or not fields[3].endswith((".o", ".obj", ".gch")):
            continue
        start, end, output = int(fields[0]), int(fields[1]), fields[3]
        if outputs is not None and output not in outputs:
            continue
        times[output] = (end - start) / 1000.0
    return times


def unit_name(output):
    """`CMakeFiles/<target>.dir/<source>.o` as `<target>: <source>`."""
    before, marker, after = output.partition("CMakeFiles/")
    if not marker:
        return output
    target, _, source = after.partition(".dir/")
    return f"{target}: {source.removesuffix('.o')}"


def main(arguments):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir", nargs="?", default="build/package")
    parser.add_argument("--top", type=int, default=10, help="how many of the slowest units to list")
    parser.add_argument("--budget", type=float, default=30.0, help="seconds a unit may take")
    options = parser.parse_args(arguments)

    log = Path(options.build_dir) / ".ninja_log"
    if not log.is_file():
        print(f"build report: no {log}")
        return 0
    times = compile_times(log, built_outputs(Path(options.build_dir) / "build.ninja"))
    if not times:
        print(f"build report: {log} lists no compiled unit")
        return 0
    slowest = sorted(times.items(), key=lambda item: item[1], reverse=True)
    print(f"build report: {len(times)} units, {sum(times.values()):.0f} s of compiler time in all")
    print(f"  the {min(options.top, len(slowest))} slowest:")
    for output, seconds in slowest[: options.top]:
        print(f"  {seconds:7.1f} s  {unit_name(output)}")
    over = [(output, seconds) for output, seconds in slowest if seconds > options.budget]
    if over:
        print(f"  over the budget of {options.budget:g} s:")
        for output, seconds in over:
            print(f"  {seconds:7.1f} s  {unit_name(output)}")
    else:
        print(f"  no unit over the budget of {options.budget:g} s")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
