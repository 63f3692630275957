"""Fast Downward as a peer of the benchmarks: its translator, its blind
search and its greedy planner lama-first on PDDL files, each under a time
limit, in a folder of their own.

Fast Downward comes from PyPI's `up-fast-downward` (`pip install
up-fast-downward`), found in this interpreter or named by a path of
fast-downward.py; it is not a test dependency."""

import argparse
import importlib.util
import pathlib
import re
import sys
import time

from child_processes import run
from temporary_folders import temporary_folder


def fast_downward_script(given=None):
    """The path of fast-downward.py: `given`, else the one of this
    interpreter's up-fast-downward; None where neither exists."""
    if given:
        return pathlib.Path(given)
    package = importlib.util.find_spec("up_fast_downward")
    if package is None or not package.submodule_search_locations:
        return None
    script = pathlib.Path(next(iter(package.submodule_search_locations))) / "downward" / "fast-downward.py"
    return script if script.is_file() else None


def run_fast_downward(script, domain_file, problem_file, time_limit):
    """Translator wall-clock seconds (as it reports them); blind search's
    expanded states and seconds on the translator's output. Keys missing
    where a step failed or ran out of time."""
    result = {}
    with temporary_folder() as folder:
        translation = run([sys.executable, str(script), "--translate", str(domain_file), str(problem_file)], time_limit, cwd=folder)
        if translation.returncode is None:
            return result
        done = re.search(r"Done! \[[\d.]+s CPU, ([\d.]+)s wall-clock\]", translation.stdout)
        if not done or not (folder / "output.sas").is_file():
            return result
        result["FD translate s"] = float(done.group(1))
        search_output = run(
            [sys.executable, str(script), "--search-time-limit", f"{int(time_limit)}s", "output.sas", "--search", "astar(blind())"], 2 * time_limit, cwd=folder
        ).stdout
        expanded = re.findall(r"Expanded (\d+) state\(s\)\.", search_output)
        seconds = re.search(r"Search time: ([\d.]+)s", search_output)
        if expanded:
            result["FD blind expanded"] = int(expanded[-1])
        if seconds:
            result["FD blind s"] = float(seconds.group(1))
    return result


# The driver's exit codes (its documented table).
DRIVER_STATUS = {
    0: "solved",
    1: "solved",
    2: "solved",
    3: "solved",
    10: "unsolvable",
    11: "unsolvable",
    12: "incomplete",
    20: "out of memory",
    21: "out of time",
    22: "out of memory",
    23: "out of time",
    24: "out of memory",
}

# The driver's arguments of each planner the benchmarks compare with: A*
# with the blind heuristic (optimal, knows nothing of the domain) and
# lama-first (greedy, with the FF and landmark heuristics).
PLANNERS = {"blind": ["--search", "astar(blind())"], "lama-first": ["--alias", "lama-first"]}


# The driver's memory sizes: a whole number of MiB, or of KiB, MiB or GiB with the
# suffix K, M or G in either case.
DRIVER_MEMORY_UNITS = {"": 2**20, "k": 2**10, "m": 2**20, "g": 2**30}


def driver_memory(text):
    """The bytes of a memory size above 0 in the driver's syntax: the argument type of its memory
    limit."""
    size = re.fullmatch(r"(\d+)([kmg]?)", text, re.IGNORECASE)
    if size is None or int(size.group(1)) == 0:
        raise argparse.ArgumentTypeError(f"{text!r} is not a memory size above 0 in the driver's syntax (such as 4G)")
    return int(size.group(1)) * DRIVER_MEMORY_UNITS[size.group(2).lower()]


def run_planner(script, planner, domain_file, problem_file, time_limit, memory_limit):
    """The driver with `planner` (a key of PLANNERS) on both files, under an
    overall time limit and a memory limit (bytes, rounded down to whole KiB):
    {"status", "s" (wall seconds, translation and search), "search s",
    "expanded", "evaluated", "plan"}, the numbers None where the log lacks
    them; {} without a driver."""
    if script is None or not pathlib.Path(script).is_file():
        return {}
    arguments = PLANNERS[planner]
    options, search = (arguments, []) if arguments[0] == "--alias" else ([], arguments)
    command = [
        sys.executable,
        str(script),
        *options,
        "--overall-time-limit",
        f"{max(1, int(time_limit))}s",
        "--overall-memory-limit",
        f"{memory_limit // 2**10}K",
        str(pathlib.Path(domain_file).resolve()),
        str(pathlib.Path(problem_file).resolve()),
        *search,
    ]
    with temporary_folder() as folder:
        started = time.perf_counter()
        done = run(command, 2 * time_limit + 30, cwd=folder)
        seconds = time.perf_counter() - started
    code, output = done.returncode, done.stdout
    row = {"status": "out of time" if code is None else DRIVER_STATUS.get(code, f"exit {code}"), "s": seconds}
    for key, pattern in [
        ("expanded", r"Expanded (\d+) state\(s\)\."),
        ("evaluated", r"Evaluated (\d+) state\(s\)\."),
        ("plan", r"Plan length: (\d+) step"),
        ("search s", r"Search time: ([\d.]+)s"),
    ]:
        found = re.findall(pattern, output)
        row[key] = (float if key == "search s" else int)(found[-1]) if found else None
    return row
