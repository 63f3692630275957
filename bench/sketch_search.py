"""Solves generated tasks with `kr.ps.base.find_ground_solution` and
`find_lifted_solution` under the domains' reference sketches, and
blocks-with-arm tasks with the reference module program
(`kr.ps.ext.find_ground_solution`, `find_lifted_solution`), side by side
with Fast Downward's lama-first and its blind search on the same PDDL files,
in the same run.

Two series (--series, default both):
- small: gripper 2-30 balls, blocks3ops 4-12 blocks (one tower reversed,
  and two seeded random tasks each);
- scaling: gripper 20-200 balls; spanner 20-200 spanners (half as many
  nuts, as many corridor locations); delivery 5x5 to 20x20 grids; blocks3ops
  10-50 blocks over three seeds; the module program on blocks4ops with
  50-200 blocks over two seeds. The seeded tasks are those of the project's
  seeded task generator (same towers, places and grids for the same seed).

The searches are not of one kind: Fast Downward's A* with the blind
heuristic is an optimal search that knows nothing of the domain, lama-first
a greedy search with domain-independent heuristics; the sketch search is
guided by the sketch's rules, the module program's search by the program,
and neither claims optimality. Every plan length is printed.

Our columns: the wall time of the search (best of --rounds, each on a fresh
task context), the status, the breadth-first expansions and registered
(distinct) states of the sketch search (from the test extension
`_ps_probe`, found on PYTHONPATH or in the build tree of `bash
scripts/test.sh`; without it only the state repository's count is printed,
under "registered"; for the module program "registered" is the state
repository's count), the proof-graph vertices and the plan length; every
plan is replayed on a fresh task of the search's kind, and a row whose plan
does not replay is marked "!". Our limits: --time-limit (`max_time`),
--max-states (`max_num_states`) and --our-memory-limit (the address space of
this process; a search beyond it shows as MemoryError).

Fast Downward (`pip install up-fast-downward`) is a peer of the benchmark
only; without it its columns stay empty. Its driver runs each planner on both
files under the same time limit and a memory limit (--memory-limit); its
seconds are the driver's wall time (translation and search).

Neither memory limit can rise above the hard address-space limit of the
process (`ulimit -v`): a default above it is lowered to it, and the table's
heading says so; a limit given above it is refused. Run:
    python bench/sketch_search.py [--series small|scaling ...] [--tasks NAME ...] [--kinds ground lifted]
"""

import pathlib
import resource
import sys
import time
from datetime import timedelta

import duvur
from address_space import gigabytes, within_hard_limit
from command_line import benchmark_parser, positive_seconds, whole_number
from fast_downward import driver_memory, fast_downward_script, run_planner
from generated_tasks import blocks3ops_random_problem, blocks3ops_tower_problem, blocks_random_problem, delivery_problem, gripper_problem, spanner_problem
from search_rows import cell, replays, task_context
from temporary_folders import temporary_folder
from vurevoz._vurevoz import kr

ROOT = pathlib.Path(__file__).resolve().parent.parent
FIXTURES = ROOT / "tests" / "python" / "pddl"
# After PYTHONPATH: a build named there comes first.
sys.path.append(str(ROOT / "build" / "package" / "tests"))
try:
    import _ps_probe
except ImportError:
    _ps_probe = None

P = kr.ps.base
X = kr.ps.ext
SKETCHES = {
    "gripper": P.dl.SketchFactory.create_gripper_ferolt_et_al_aaai2021,
    "blocks3ops": P.dl.SketchFactory.create_blocks3ops_ferolt_et_al_aaai2021,
    "spanner": P.dl.SketchFactory.create_spanner_ferolt_et_al_aaai2021,
    "delivery": P.dl.SketchFactory.create_delivery_ferolt_et_al_aaai2021,
}
PROGRAM_DOMAIN = "blocks4ops"
# The memory limits unless the command line names them: GB of this process's address
# space, and Fast Downward's in its driver's syntax.
OUR_MEMORY_LIMIT = "8"
FD_MEMORY_LIMIT = "4G"


def small_tasks():
    made = {f"gripper-{n}": ("gripper", gripper_problem(n)) for n in (2, 4, 8, 12, 16, 20, 30)}
    for n in (4, 6, 8, 10, 12):
        made[f"blocks3ops-{n}"] = ("blocks3ops", blocks3ops_tower_problem(n))
        for seed in (1, 2):
            made[f"blocks3ops-{n}-r{seed}"] = ("blocks3ops", blocks3ops_random_problem(n, seed))
    return made


def scaling_tasks():
    made = {f"gripper-{n}": ("gripper", gripper_problem(n)) for n in (20, 50, 100, 150, 200)}
    for n in (20, 50, 100, 200):
        made[f"spanner-{n}-{n // 2}-{n}"] = ("spanner", spanner_problem(n, n // 2, n, 1))
    for size, packages in ((5, 3), (10, 5), (14, 7), (20, 10)):
        made[f"delivery-{size}x{size}-{packages}"] = ("delivery", delivery_problem(size, packages, 1))
    for n in (10, 20, 30, 50):
        for seed in (1, 2, 3):
            made[f"blocks3ops-{n}-r{seed}"] = ("blocks3ops", blocks3ops_random_problem(n, seed))
    for n in (50, 100, 200):
        for seed in (1, 2):
            made[f"program-blocks-{n}-r{seed}"] = (PROGRAM_DOMAIN, blocks_random_problem(n, seed))
    return made


SERIES = {"small": small_tasks, "scaling": scaling_tasks}


def plan(graph):
    """The action texts along a shortest path from vertex 0 to a goal vertex, or None."""
    parents = {0: None}
    frontier = [0]
    while frontier:
        following = []
        for vertex in frontier:
            if graph.get_vertex_property(vertex).is_goal:
                actions = []
                while parents[vertex] is not None:
                    vertex, edge = parents[vertex]
                    actions.append(str(graph.get_edge_property(edge).transition.action))
                return actions[::-1]
            for edge in graph.get_out_edge_indices(vertex):
                if graph.get_target(edge) not in parents:
                    parents[graph.get_target(edge)] = (vertex, edge)
                    following.append(graph.get_target(edge))
        frontier = following
    return None


def search_once(domain, lifted_task, kind, limits):
    """(seconds, results, context) of one search on a fresh task context."""
    context = task_context(lifted_task, kind)
    if domain == PROGRAM_DOMAIN:
        find, options = getattr(X, f"find_{kind}_solution"), getattr(X, f"{kind.capitalize()}ModuleProgramSearchOptions")()
        policy = X.dl.ModuleFactory.create_vashe_et_al_icaps2024_program(lifted_task.domain, context.domain_context.ext_repository)
    else:
        find, options = getattr(P, f"find_{kind}_solution"), getattr(P, f"{kind.capitalize()}SketchSearchOptions")()
        policy = SKETCHES[domain](lifted_task.domain, context.domain_context.base_repository)
    options.max_time = timedelta(seconds=limits.time_limit)
    options.max_num_states = limits.max_states
    started = time.perf_counter()
    results = find(context, policy, options)
    return time.perf_counter() - started, results, context


def ours(domain, lifted_task, kind, limits):
    best = None
    for _ in range(limits.rounds):
        run = search_once(domain, lifted_task, kind, limits)
        if best is None or run[0] < best[0]:
            best = run
    seconds, results, context = best
    row = {
        "s": seconds,
        "status": results.status.name,
        "vertices": results.graph.get_num_vertices(),
        "expanded": None,
        "registered": context.search_context.state_repository.get_state_count(),
    }
    if domain == PROGRAM_DOMAIN:
        actions = [str(node.label) for node in results.plan.labeled_succ_nodes] if results.is_successful() else None
    else:
        if _ps_probe is not None:
            statistics = _ps_probe.search_statistics(results)
            row["expanded"], row["registered"] = statistics["expanded"], statistics["registered"]
        actions = plan(results.graph) if results.is_successful() else None
    row["plan"] = None if actions is None else len(actions)
    row["replays"] = actions is not None and replays(lifted_task, actions, kind)
    return row


def main():
    parser = benchmark_parser(__doc__)
    parser.add_argument("--series", nargs="*", choices=list(SERIES), default=list(SERIES))
    parser.add_argument("--tasks", nargs="*", help="names of the tasks to run (default: all of the series)")
    parser.add_argument("--kinds", nargs="*", choices=["ground", "lifted"], default=["ground", "lifted"])
    parser.add_argument("--rounds", type=whole_number(1), default=1)
    parser.add_argument("--time-limit", type=positive_seconds, default=120.0, help="seconds, ours and Fast Downward's")
    parser.add_argument("--max-states", type=whole_number(1), default=5 * 10**6, help="our searches' max_num_states")
    parser.add_argument("--memory-limit", type=driver_memory, help=f"Fast Downward's memory limit (its driver's syntax; default {FD_MEMORY_LIMIT})")
    parser.add_argument(
        "--our-memory-limit", type=gigabytes, help=f"GB of address space for this process (default {OUR_MEMORY_LIMIT}); a search beyond it is a MemoryError row"
    )
    parser.add_argument("--fast-downward", help="path of fast-downward.py (default: this interpreter's up-fast-downward)")
    parser.add_argument("--no-fast-downward", action="store_true", help="leave Fast Downward's columns empty")
    arguments = parser.parse_args()
    our_limit, our_note = within_hard_limit(parser, "--our-memory-limit", arguments.our_memory_limit, gigabytes(OUR_MEMORY_LIMIT))
    their_limit, their_note = within_hard_limit(parser, "--memory-limit", arguments.memory_limit, driver_memory(FD_MEMORY_LIMIT))
    resource.setrlimit(resource.RLIMIT_AS, (our_limit, resource.getrlimit(resource.RLIMIT_AS)[1]))
    script = None if arguments.no_fast_downward else fast_downward_script(arguments.fast_downward)
    made = {}
    for series in arguments.series:
        made.update(SERIES[series]())
    names = arguments.tasks or list(made)
    for note in (our_note, their_note):
        if note is not None:
            print(note)
    print(
        "ours: expanded = breadth-first expansions, registered = distinct states met (the program: states of the state repository); "
        "FD: expanded states, s = the driver's wall time"
    )
    header = [
        "task",
        "kind",
        "s",
        "status",
        "expanded",
        "registered",
        "vertices",
        "plan",
        "lama status",
        "lama s",
        "lama exp",
        "lama plan",
        "blind status",
        "blind s",
        "blind exp",
        "blind plan",
    ]
    widths = [26, 6, 9, 15, 10, 11, 9, 6, 12, 8, 9, 9, 12, 8, 10, 10]
    print(" ".join(h.rjust(w) for h, w in zip(header, widths)), flush=True)
    with temporary_folder() as folder:
        for name in names:
            domain, text = made[name]
            domain_file = FIXTURES / domain / "domain.pddl"
            problem_file = folder / f"{name}.pddl"
            problem_file.write_text(text)
            lifted_task = duvur.LiftedPlanningTask.from_file(duvur.PlanningDomain.from_file(str(domain_file)), str(problem_file))
            lama = run_planner(script, "lama-first", domain_file, problem_file, arguments.time_limit, their_limit)
            blind = run_planner(script, "blind", domain_file, problem_file, arguments.time_limit, their_limit)
            for kind in arguments.kinds:
                try:
                    row = ours(domain, lifted_task, kind, arguments)
                except (ValueError, MemoryError) as error:
                    # The planning library could not build the task, or the search ran out of memory.
                    row = {"s": None, "status": type(error).__name__, "expanded": None, "registered": None, "vertices": None, "plan": None, "replays": False}
                status = row["status"] + ("" if row["replays"] or row["plan"] is None else " !")
                values = [
                    name,
                    kind,
                    row["s"],
                    status,
                    row["expanded"],
                    row["registered"],
                    row["vertices"],
                    row["plan"],
                    lama.get("status"),
                    lama.get("s"),
                    lama.get("expanded"),
                    lama.get("plan"),
                    blind.get("status"),
                    blind.get("s"),
                    blind.get("expanded"),
                    blind.get("plan"),
                ]
                print(" ".join(cell(v, w) for v, w in zip(values, widths)), flush=True)


if __name__ == "__main__":
    main()
