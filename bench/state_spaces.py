"""Generates whole state spaces with `datasets.generate_ground_state_graph`
and `generate_lifted_state_graph` and prints states per second beside Fast
Downward's blind search (states expanded per second) and a plain
breadth-first expansion by the pure-Python planner pyperplan over the same
PDDL files, in the same run, with the memory per state of the ground graph.

The tasks are generated: gripper, blocks world with a goal that no state
reaches (so that every tool explores every state) and
peg solitaire on the competition domain (from the folder that --samples names,
see competition_samples.py; left out without it), also with an unreachable goal.

Other builds of the package are measured in the same run with --build
NAME=PYTHON (the interpreter of that build's environment): every round runs
each task in each build once, in turn, in a process of its own; the fastest
round counts. Generations are timed in processor seconds of the measuring
process, as Fast Downward times its search: on a core that others share, time
slices given to other processes count for neither side. Run the whole script
on one core (`taskset -c 3 python ...`).

Fast Downward (`pip install up-fast-downward`) and pyperplan (`pip install
pyperplan`) are peers of the benchmark only; without them their columns stay
empty. pyperplan expands under a time budget per task (its rate is taken
over the states it reached). Run:
    python bench/state_spaces.py [--samples FOLDER] [--rounds R] [--build NAME=PYTHON ...] [--tasks NAME ...] [--budget SECONDS]
"""

import argparse
import collections
import json
import pathlib
import resource
import sys
import time

import competition_samples
from child_processes import run
from command_line import benchmark_parser, positive_seconds, whole_number
from fast_downward import fast_downward_script, run_fast_downward
from generated_tasks import gripper_problem, pegsol_problem, unreachable_blocks_problem
from temporary_folders import temporary_folder

FIXTURES = pathlib.Path(__file__).resolve().parent.parent / "tests" / "python" / "pddl"
# Fifteen pegs around the centre hole: 417,525 reachable states.
PEGS = [(1, 2), (1, 3), (1, 4), (2, 2), (2, 3), (2, 4), (3, 1), (3, 2), (3, 4), (3, 5), (4, 2), (4, 3), (4, 4), (5, 2), (5, 3)]

# name: (domain file, problem text, whether pyperplan reads the domain); a relative domain
# file is inside the samples folder.
TASKS = {
    "gripper-10": (FIXTURES / "gripper" / "domain.pddl", lambda: gripper_problem(10), True),
    "blocks-8": (FIXTURES / "blocks4ops" / "domain.pddl", lambda: unreachable_blocks_problem(8), True),
    "blocks-9": (FIXTURES / "blocks4ops" / "domain.pddl", lambda: unreachable_blocks_problem(9), True),
    "pegsol-15": (pathlib.Path("pegsol-08-strips/domain.pddl"), lambda: pegsol_problem(PEGS), False),
}
DEFAULT_TASKS = ["gripper-10", "blocks-8", "blocks-9", "pegsol-15"]


def resident_bytes():
    """The resident memory of this process now (Linux)."""
    for line in pathlib.Path("/proc/self/status").read_text().splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1]) * 1024
    return 0


def measure(domain_file, problem_file, kind, repeat):
    """Runs in a process of its own, under the interpreter of the build
    measured: prints one JSON line with the fastest of `repeat` generations
    (each from a fresh context, so no state is known beforehand), the graph's
    size and, for the first generation, the peak resident memory above the
    resident memory before it, per state."""
    import duvur
    from vurevoz._vurevoz import datasets

    lifted_task = duvur.LiftedPlanningTask.from_file(duvur.PlanningDomain.from_file(str(domain_file)), str(problem_file))
    if kind == "ground":
        task = duvur.GroundSearchTask(duvur.ground(lifted_task))
        make_context, generate = datasets.GroundTaskSearchContext, datasets.generate_ground_state_graph
    else:
        task = duvur.LiftedSearchTask(lifted_task)
        make_context, generate = datasets.LiftedTaskSearchContext, datasets.generate_lifted_state_graph
    best = float("inf")
    result = {}
    for _ in range(repeat):
        context = make_context(task, duvur.ExecutionContext())
        resident_before = resident_bytes()
        start = time.process_time()
        graph = generate(context)
        best = min(best, time.process_time() - start)
        forward = graph.get_forward_graph()
        if not result:
            growth = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024 - resident_before
            result = {
                "states": forward.get_num_vertices(),
                "edges": forward.get_num_edges(),
                "bytes/state": growth / forward.get_num_vertices(),
                "peak MB": growth / 2**20,
            }
        # Released outside the timed part: the graph holds the repository.
        del forward, graph, context
    result["seconds"] = best
    print(json.dumps(result), flush=True)


def run_build(python, domain_file, problem_file, kind, repeat):
    completed = run([python, __file__, "--one", str(domain_file), str(problem_file), kind, str(repeat)])
    lines = [line for line in completed.stdout.splitlines() if line.startswith("{")]
    if completed.returncode or not lines:
        print(f"{python} failed on {problem_file.name} ({kind}): {(completed.stderr.strip().splitlines() or [''])[-1]}", file=sys.stderr)
        return None
    return json.loads(lines[-1])


def pyperplan_rate(domain_file, problem_file, budget):
    """States per second of a breadth-first expansion with pyperplan's ground
    successor function, stopped after `budget` seconds."""
    from pyperplan import grounding as pyperplan_grounding
    from pyperplan.pddl.parser import Parser

    parser = Parser(str(domain_file), str(problem_file))
    task = pyperplan_grounding.ground(parser.parse_problem(parser.parse_domain()))
    start = time.perf_counter()
    seen = {task.initial_state}
    queue = collections.deque([task.initial_state])
    while queue and time.perf_counter() - start <= budget:
        for _, successor in task.get_successor_states(queue.popleft()):
            if successor not in seen:
                seen.add(successor)
                queue.append(successor)
    return len(seen) / (time.perf_counter() - start)


def main():
    parser = benchmark_parser(__doc__)
    parser.add_argument("--rounds", type=whole_number(1), default=3, help="rounds over the builds; the fastest counts")
    parser.add_argument("--repeat", type=whole_number(1), default=1, help="generations per task, build and round")
    parser.add_argument("--build", action="append", default=[], metavar="NAME=PYTHON", help="another build to measure in the same run")
    parser.add_argument("--tasks", nargs="+", default=DEFAULT_TASKS, choices=sorted(TASKS))
    parser.add_argument("--no-lifted", action="append", default=["blocks-9"], metavar="TASK", help="tasks generated ground only")
    parser.add_argument("--budget", type=positive_seconds, default=20.0, help="seconds of pyperplan expansion per task")
    parser.add_argument("--time-limit", type=positive_seconds, default=600.0, help="seconds of Fast Downward per task and step")
    parser.add_argument("--fast-downward", help="path of fast-downward.py")
    competition_samples.add_option(parser)
    parser.add_argument("--one", nargs=4, help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.one:
        measure(pathlib.Path(args.one[0]), pathlib.Path(args.one[1]), args.one[2], int(args.one[3]))
        return 0

    inside_samples = [str(TASKS[name][0]) for name in args.tasks if not TASKS[name][0].is_absolute()]
    if inside_samples and not competition_samples.check(parser, args.samples, inside_samples):
        args.tasks = [name for name in args.tasks if TASKS[name][0].is_absolute()]
    builds = [("this", sys.executable)] + [tuple(entry.split("=", 1)) for entry in args.build]
    script = fast_downward_script(args.fast_downward)
    if script is None:
        print("Fast Downward not found: install up-fast-downward or pass --fast-downward", file=sys.stderr)
    with temporary_folder() as folder:
        for name in args.tasks:
            domain_file, make_problem, pyperplan_reads = TASKS[name]
            if not domain_file.is_absolute():
                domain_file = args.samples / domain_file
            problem_file = folder / f"{name}.pddl"
            problem_file.write_text(make_problem())
            kinds = ["ground"] if name in args.no_lifted else ["ground", "lifted"]
            best = {}
            rates = collections.defaultdict(float)
            for _ in range(args.rounds):
                for build, python in builds:
                    for kind in kinds:
                        result = run_build(python, domain_file, problem_file, kind, args.repeat)
                        if result and ((build, kind) not in best or result["seconds"] < best[(build, kind)]["seconds"]):
                            best[(build, kind)] = result
                if script:
                    fast_downward = run_fast_downward(script, domain_file, problem_file, args.time_limit)
                    if fast_downward.get("FD blind s", 0) > 0:
                        rates["FD blind A*"] = max(rates["FD blind A*"], fast_downward["FD blind expanded"] / fast_downward["FD blind s"])
            this = best.get(("this", "ground"))
            if this is None:
                continue
            print(f"{name}: {this['states']:,} states, {this['edges']:,} edges")
            for (build, kind), result in sorted(best.items(), key=lambda item: item[0][1]):
                if (result["states"], result["edges"]) != (this["states"], this["edges"]):
                    print(f"  {build} {kind}: {result['states']} states, {result['edges']} edges differ", file=sys.stderr)
                rates[f"{build} {kind}"] = result["states"] / result["seconds"]
            if pyperplan_reads:
                try:
                    rates["pyperplan BFS"] = pyperplan_rate(domain_file, problem_file, args.budget)
                except ImportError:
                    pass
            reference = rates["this ground"]
            for label, rate in sorted(rates.items(), key=lambda item: -item[1]):
                build, _, kind = label.partition(" ")
                memory = f"   {best[(build, kind)]['bytes/state']:5.0f} bytes/state" if (build, kind) in best else ""
                print(f"  {label:<18} {rate:>12,.0f} states/s   this ground / it: {reference / rate:6.2f}x{memory}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
