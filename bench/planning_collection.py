"""Runs the planning library on a folder of competition domains and prints, per
task, the times of reading, grounding and ground and lifted state-space
generation with states per second, beside Fast Downward's translator and its
blind search on the same files.

The folder holds one folder per competition domain, as the Fast Downward
benchmark collection (https://github.com/aibasel/downward-benchmarks) or a
folder of samples from it does; a domain folder holds problem files and either
one "domain.pddl" or a domain file per problem ("domain-p01.pddl",
"p01-domain.pddl" or "domain_p01.pddl"). The smallest problems of each
folder are taken (--problems).

Fast Downward comes from PyPI's `up-fast-downward` (`pip install
up-fast-downward`), found in this interpreter or named by --fast-downward; it
is not a test dependency. Without it the Fast Downward columns stay empty.

Every task runs in a process of its own under --time-limit, so that a task
that runs out of time or memory costs one row only. Generation stops at
--max-states states; "same" says whether the lifted and the ground graph
have the same numbers of states and transitions. Reading and grounding are
timed by the wall clock; generations in processor seconds of the task's
process, as Fast Downward times its search, so that time slices given to
other processes on a shared core count for neither side. Run the whole script
on fixed cores (for example `taskset -c 2 python ...`). Run:
    python bench/planning_collection.py FOLDER [--problems K] [--max-states N] [--time-limit S]
"""

import argparse
import datetime
import json
import pathlib
import sys
import time

from child_processes import run
from command_line import benchmark_parser, existing_folder, positive_seconds, whole_number
from fast_downward import fast_downward_script, run_fast_downward

COLUMNS = [
    ("task", "{}"),
    ("read s", "{:.3f}"),
    ("ground s", "{:.3f}"),
    ("FD translate s", "{:.3f}"),
    ("ground states", "{}"),
    ("ground gen s", "{:.3f}"),
    ("ground st/s", "{:,.0f}"),
    ("lifted states", "{}"),
    ("lifted gen s", "{:.3f}"),
    ("lifted st/s", "{:,.0f}"),
    ("lifted/ground", "{:.1f}x"),
    ("same", "{}"),
    ("FD blind expanded", "{}"),
    ("FD blind s", "{:.3f}"),
]


def domain_file_of(problem):
    folder = problem.parent
    for name in ("domain.pddl", f"domain-{problem.name}", f"{problem.stem}-domain.pddl", f"domain_{problem.name}"):
        if (folder / name).is_file():
            return folder / name
    return None


def tasks_of(collection, num_problems):
    for folder in sorted(path for path in collection.iterdir() if path.is_dir()):
        problems = [path for path in folder.glob("*.pddl") if "domain" not in path.name and domain_file_of(path)]
        for problem in sorted(problems, key=lambda path: (path.stat().st_size, path.name))[:num_problems]:
            yield domain_file_of(problem), problem


WARM_UP = pathlib.Path(__file__).resolve().parent.parent / "tests" / "python" / "pddl" / "gripper"


def measure_library(domain_file, problem_file, max_states):
    """Runs in the task's own process; prints one JSON line of results."""
    import duvur
    from vurevoz._vurevoz import datasets

    # The process's first generation pays for what runs once per process
    # (first calls, first pages): both kinds generate a small task first, so
    # that the kind timed first is not charged for it.
    warm_up = duvur.LiftedPlanningTask.from_file(duvur.PlanningDomain.from_file(str(WARM_UP / "domain.pddl")), str(WARM_UP / "p1.pddl"))
    datasets.generate_ground_state_graph(datasets.GroundTaskSearchContext(duvur.GroundSearchTask(duvur.ground(warm_up)), duvur.ExecutionContext()))
    datasets.generate_lifted_state_graph(datasets.LiftedTaskSearchContext(duvur.LiftedSearchTask(warm_up), duvur.ExecutionContext()))

    result = {}
    start = time.perf_counter()
    domain = duvur.PlanningDomain.from_file(str(domain_file))
    lifted = duvur.LiftedPlanningTask.from_file(domain, str(problem_file))
    result["read s"] = time.perf_counter() - start
    start = time.perf_counter()
    ground = duvur.ground(lifted)
    result["ground s"] = time.perf_counter() - start
    print(json.dumps(result), flush=True)

    options = datasets.StateGraphGenerationOptions()
    options.max_num_states = max_states
    shapes = {}
    for kind, task, make_context, generate in (
        ("ground", duvur.GroundSearchTask(ground), datasets.GroundTaskSearchContext, datasets.generate_ground_state_graph),
        ("lifted", duvur.LiftedSearchTask(lifted), datasets.LiftedTaskSearchContext, datasets.generate_lifted_state_graph),
    ):
        context = make_context(task, duvur.ExecutionContext())
        start = time.process_time()
        graph = generate(context, options).get_forward_graph()
        seconds = time.process_time() - start
        shapes[kind] = (graph.get_num_vertices(), graph.get_num_edges())
        result[f"{kind} states"] = graph.get_num_vertices()
        result[f"{kind} gen s"] = seconds
        result[f"{kind} st/s"] = graph.get_num_vertices() / max(seconds, 1e-9)
        print(json.dumps(result), flush=True)
    result["lifted/ground"] = result["lifted gen s"] / max(result["ground gen s"], 1e-9)
    result["same"] = "yes" if shapes["ground"] == shapes["lifted"] else "NO"
    print(json.dumps(result), flush=True)


def run_library(domain_file, problem_file, max_states, time_limit):
    command = [sys.executable, __file__, "--one", str(domain_file), str(problem_file), "--max-states", str(max_states)]
    done = run(command, time_limit)
    code, output, errors = done.returncode, done.stdout, done.stderr
    failure = f"over {time_limit} s" if code is None else ((errors.strip().splitlines() or [""])[-1] if code else "")
    lines = [line for line in output.splitlines() if line.startswith("{")]
    return (json.loads(lines[-1]) if lines else {}), failure


def print_table(rows):
    header = [name for name, _ in COLUMNS]
    cells = [[fmt.format(row[name]) if name in row else "-" for name, fmt in COLUMNS] for row in rows]
    widths = [max(len(text) for text in column) for column in zip(header, *cells)]
    print("| " + " | ".join(name.ljust(width) for name, width in zip(header, widths)) + " |")
    print("|" + "|".join("-" * (width + 2) for width in widths) + "|")
    for row, line in zip(rows, cells):
        print("| " + " | ".join(text.ljust(width) for text, width in zip(line, widths)) + " |")
        if row.get("failure"):
            print(f"|   {row['task']}: {row['failure']}")


def main():
    parser = benchmark_parser(__doc__)
    parser.add_argument("collection", nargs="?", type=pathlib.Path)
    parser.add_argument("--problems", type=whole_number(1), default=3, help="problems per domain folder, smallest first")
    parser.add_argument("--max-states", type=whole_number(1), default=300_000)
    parser.add_argument("--time-limit", type=positive_seconds, default=600.0, help="seconds per task and tool")
    parser.add_argument("--fast-downward", help="path of fast-downward.py")
    parser.add_argument("--one", nargs=2, type=pathlib.Path, help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.one:
        measure_library(*args.one, args.max_states)
        return
    if args.collection is None:
        parser.error("the collection folder is missing")
    existing_folder(parser, args.collection)
    script = fast_downward_script(args.fast_downward)
    if script is None:
        print("Fast Downward not found: install up-fast-downward or pass --fast-downward", file=sys.stderr)
    rows = []
    # Fast Downward runs in a folder of its own, so the task files are named absolutely.
    for domain_file, problem_file in tasks_of(args.collection.resolve(), args.problems):
        row, failure = run_library(domain_file, problem_file, args.max_states, args.time_limit)
        row["task"] = f"{problem_file.parent.name}/{problem_file.stem}"
        row["failure"] = failure
        if script:
            row.update(run_fast_downward(script, domain_file, problem_file, args.time_limit))
        rows.append(row)
        print(f"{row['task']}: done at {datetime.datetime.now():%H:%M:%S}", file=sys.stderr, flush=True)
    print_table(rows)


if __name__ == "__main__":
    main()
