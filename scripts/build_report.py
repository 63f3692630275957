#!/usr/bin/env python3
"""Reports the compiler time of a build tree from its .ninja_log: the total
compiler CPU time, the slowest units and every unit over the per-unit budget.
Timings on shared machines are noisy, so it never fails on them. It fails on
a binding file (a .cpp of a python/ folder of src/, or of src/module/) that
the build compiles neither in its folder's unity group (or one of that
group's numbered parts) nor as an exception that the folder's unity.cmake
names (see cmake/unity_groups.cmake).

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
        rest = line[len("build ") :]
        while (path := NINJA_PATH.match(rest)) is not None:
            outputs.add(re.sub(r"\$(.)", r"\1", path.group()))
            rest = rest[path.end() :].lstrip(" ")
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


# The sources that a generated unity unit includes, one per line.
UNITY_INCLUDE = re.compile(r'^#include "([^"]+)"', re.MULTILINE)


def binding_files(root):
    """The binding files of src/: the .cpp files of its python/ folders and of module/."""
    src = root / "src"
    return sorted(source for source in src.rglob("*.cpp") if source.parent.name == "python" or source.relative_to(src).parts[0] == "module")


def unity_units(build_dir, outputs, root):
    """The name of the unity unit that includes each source, by resolved path,
    over the units that the manifest builds (a unit of an earlier group
    layout may still lie in the tree)."""
    units = {}
    for output in outputs:
        if "/Unity/" not in output or not output.endswith("_cxx.cxx.o"):
            continue
        unit = build_dir / output.removesuffix(".o")
        for name in UNITY_INCLUDE.findall(unit.read_text(encoding="utf-8")):
            units[(root / name).resolve()] = unit.name
    return units


def listed_in_fragment(source):
    """Whether the unity.cmake of the source's folder names it outside comments."""
    fragment = source.parent / "unity.cmake"
    if not fragment.is_file():
        return False
    code = "\n".join(line.split("#", 1)[0] for line in fragment.read_text(encoding="utf-8").splitlines())
    return re.search(rf"(?<![\w.]){re.escape(source.name)}(?![\w.])", code) is not None


def ungrouped_bindings(root, build_dir, outputs):
    """Every binding file outside its folder's unity group that its folder's
    unity.cmake does not name, as 'path: where it is compiled' lines."""
    units = unity_units(build_dir, outputs, root)
    problems = []
    for source in binding_files(root):
        if listed_in_fragment(source):
            continue
        group = source.parent.relative_to(root / "src").as_posix().replace("/", "_")
        unit = units.get(source.resolve())
        if unit is not None and re.fullmatch(rf"unity_{re.escape(group)}(_\d+)?_cxx\.cxx", unit):
            continue
        where = f"in {unit}" if unit is not None else "alone"
        problems.append(f"{source.relative_to(root).as_posix()}: compiled {where}, not in the group {group}")
    return problems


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

    build_dir = Path(options.build_dir)
    log = build_dir / ".ninja_log"
    if not log.is_file():
        print(f"build report: no {log}")
        return 0
    outputs = built_outputs(build_dir / "build.ninja")
    status = 0
    if outputs is not None:
        problems = ungrouped_bindings(Path(__file__).resolve().parents[1], build_dir, outputs)
        for problem in problems:
            print(f"build report: {problem}")
        if problems:
            print(f"build report: {len(problems)} binding file(s) outside their folder's unity group; list each in its folder's unity.cmake with the reason")
            status = 1
    times = compile_times(log, outputs)
    if not times:
        print(f"build report: {log} lists no compiled unit")
        return status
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
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
