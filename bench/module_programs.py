"""Solves growing blocks-with-arm tasks (the fixture domain blocks4ops) with
the reference module program through `kr.ps.ext.find_ground_solution` (and
`find_lifted_solution` up to --lifted-up-to blocks), side by side with Fast
Downward's blind search on the same PDDL files, in the same run.

The tasks are seeded random ones (random initial towers, random goal towers,
every block's goal place given), written as PDDL problem files by the
generator of generated_tasks.py: n = 4, 6, 8, 10, 12, 16, 24, 32, 48, 64
blocks, two seeds each.

The searches are not of one kind: Fast Downward's A* with the blind
heuristic is an optimal search that knows nothing of the domain, the module
program's search follows the program's rules and claims no optimality. Both
plan lengths are printed.

Our columns: status, wall seconds of the search (best of --rounds, each on a
fresh task context), execution states (proof-graph vertices), planning states
touched (the states the task's state repository holds afterwards), plan
length, and "valid" when the plan replays to a goal in the planning
stand-in on a fresh task of the search's kind ("INVALID" otherwise). Limits:
--time-limit (default 60 s) and --max-states (default 10^7, the search's
`max_num_states`).

Fast Downward (PyPI `up-fast-downward`) is a peer of the benchmark only,
never a dependency: install it into the environment that runs this script
(`.venv/bin/pip install up-fast-downward`) or into an environment of its own
and name its driver with --fast-downward PATH/up_fast_downward/downward/fast-downward.py.
Without it its columns stay empty. Its driver runs `astar(blind())` on both
files under the same time limit and a memory limit (--memory-limit, default
8G), since it has no state limit; its status comes from the driver's exit
code and log (solved / unsolvable / out of time / out of memory), its
seconds are the driver's wall time (translation and search). The memory
limit cannot rise above the hard address-space limit of the process (`ulimit
-v`): the default is lowered to it, and the table's heading says so; a limit
given above it is refused. Run:
    python bench/module_programs.py [--rounds R] [--time-limit S] [--max-states N] [--blocks N ...]
"""

import pathlib
import time
from datetime import timedelta

import duvur
from address_space import within_hard_limit
from command_line import benchmark_parser, positive_seconds, whole_number
from fast_downward import driver_memory, fast_downward_script, run_planner
from generated_tasks import blocks_random_problem
from search_rows import cell, replays, task_context
from temporary_folders import temporary_folder
from vurevoz._vurevoz import kr

ROOT = pathlib.Path(__file__).resolve().parent.parent
DOMAIN_FILE = ROOT / "tests" / "python" / "pddl" / "blocks4ops" / "domain.pddl"
X = kr.ps.ext
BLOCKS = (4, 6, 8, 10, 12, 16, 24, 32, 48, 64)
SEEDS = (1, 2)
# Fast Downward's memory limit unless --memory-limit names one, in its driver's syntax.
FD_MEMORY_LIMIT = "8G"


def search_setting(lifted_task, kind):
    """A fresh task context of `kind`, its search function and options, and the reference program."""
    context = task_context(lifted_task, kind)
    find, options = getattr(X, f"find_{kind}_solution"), getattr(X, f"{kind.capitalize()}ModuleProgramSearchOptions")()
    program = X.dl.ModuleFactory.create_vashe_et_al_icaps2024_program(lifted_task.domain, context.domain_context.ext_repository)
    return context, find, options, program


def ours(lifted_task, kind, rounds, time_limit, max_states):
    best = None
    for _ in range(rounds):
        context, find, options, program = search_setting(lifted_task, kind)
        options.max_time = timedelta(seconds=time_limit)
        options.max_num_states = max_states
        started = time.perf_counter()
        results = find(context, program, options)
        seconds = time.perf_counter() - started
        if best is None or seconds < best[0]:
            best = (seconds, results, context)
    seconds, results, context = best
    row = {
        "s": seconds,
        "status": results.status.name,
        "vertices": results.graph.get_num_vertices(),
        "touched": context.search_context.state_repository.get_state_count(),
    }
    if results.is_successful():
        actions = [str(node.label) for node in results.plan.labeled_succ_nodes]
        row["plan"] = len(actions)
        row["valid"] = "valid" if replays(lifted_task, actions, kind) else "INVALID"
    return row


def main():
    parser = benchmark_parser(__doc__)
    parser.add_argument("--rounds", type=whole_number(1), default=1)
    parser.add_argument("--time-limit", type=positive_seconds, default=60.0)
    parser.add_argument("--max-states", type=whole_number(1), default=10**7)
    parser.add_argument("--memory-limit", type=driver_memory, help=f"Fast Downward's memory limit (its driver's syntax; default {FD_MEMORY_LIMIT})")
    parser.add_argument("--fast-downward", help="path of fast-downward.py (default: this interpreter's up-fast-downward)")
    parser.add_argument("--blocks", type=whole_number(1), nargs="*", default=list(BLOCKS))
    parser.add_argument("--lifted-up-to", type=whole_number(0), default=16)
    arguments = parser.parse_args()
    memory_limit, note = within_hard_limit(parser, "--memory-limit", arguments.memory_limit, driver_memory(FD_MEMORY_LIMIT))
    script = fast_downward_script(arguments.fast_downward)
    if note is not None:
        print(note)
    header = ["blocks", "seed", "kind", "status", "s", "exec states", "touched", "plan", "replay", "FD status", "FD s", "FD expanded", "FD plan"]
    widths = [6, 4, 6, 13, 8, 11, 9, 5, 7, 13, 8, 12, 7]
    print(" ".join(h.rjust(w) for h, w in zip(header, widths)))
    with temporary_folder() as folder:
        for blocks in arguments.blocks:
            for seed in SEEDS:
                problem_file = folder / f"blocks-{blocks}-{seed}.pddl"
                problem_file.write_text(blocks_random_problem(blocks, seed))
                lifted_task = duvur.LiftedPlanningTask.from_file(duvur.PlanningDomain.from_file(str(DOMAIN_FILE)), str(problem_file))
                theirs = run_planner(script, "blind", DOMAIN_FILE, problem_file, arguments.time_limit, memory_limit)
                kinds = ["ground"] + (["lifted"] if blocks <= arguments.lifted_up_to else [])
                for kind in kinds:
                    row = ours(lifted_task, kind, arguments.rounds, arguments.time_limit, arguments.max_states)
                    values = [
                        blocks,
                        seed,
                        kind,
                        row["status"],
                        row["s"],
                        row["vertices"],
                        row["touched"],
                        row.get("plan"),
                        row.get("valid"),
                        theirs.get("status"),
                        theirs.get("s"),
                        theirs.get("expanded"),
                        theirs.get("plan"),
                    ]
                    print(" ".join(cell(v, w) for v, w in zip(values, widths)), flush=True)


if __name__ == "__main__":
    main()
