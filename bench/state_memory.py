"""Measures the memory of policy searches per registered planning state,
ground against lifted, on seeded tasks of the fixture domains: the reference
sketches of gripper, blocks3ops and delivery (`kr.ps.base`) and the reference
module program on blocks4ops (`kr.ps.ext`).

The tasks are those of bench/generated_tasks.py (the seeded ones as the
project's seeded task generator makes them), written to a temporary folder
that the run removes: gripper with 200 balls, delivery on a 20x20 grid with
10 packages (seed 1), blocks3ops and blocks4ops with 50 blocks (seed 1).
Each search runs in a fresh interpreter: the task and its context are built,
the peak resident size is reset (/proc/self/clear_refs), the search runs, and
the rise of the peak above the resident size before the search is divided by
the states the task's state repository holds afterwards. Limits: --max-states
(the search's `max_num_states`, 10^6 by default, which the searches of
delivery reach at about 1.1 GiB) and --max-time seconds (600). A search that
runs out of memory is reported as "MemoryError". Linux only. Run:
    python bench/state_memory.py [--tasks NAME ...] [--max-states N] [--max-time S]
"""

import json
import pathlib
import sys
import textwrap

from child_processes import run
from command_line import benchmark_parser, positive_seconds, whole_number
from generated_tasks import blocks3ops_random_problem, blocks_random_problem, delivery_problem, gripper_problem
from search_rows import cell
from temporary_folders import temporary_folder

ROOT = pathlib.Path(__file__).resolve().parent.parent
# The tasks by name: (fixture domain, problem text).
TASKS = {
    "delivery-20x20-10-s1": ("delivery", lambda: delivery_problem(20, 10, 1)),
    "blocks3ops-50-s1": ("blocks3ops", lambda: blocks3ops_random_problem(50, 1)),
    "blocks4ops-50-s1": ("blocks4ops", lambda: blocks_random_problem(50, 1)),
    "gripper-200": ("gripper", lambda: gripper_problem(200)),
}

RUN = textwrap.dedent(
    """
    import json, pathlib, sys, time
    from datetime import timedelta
    sys.path.insert(0, sys.argv[1])
    import duvur
    from search_rows import task_context
    from vurevoz._vurevoz import kr

    domain_file, problem_file, kind, max_states, max_time = sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5]), float(sys.argv[6])
    domain_name = pathlib.Path(domain_file).parent.name
    lifted_task = duvur.LiftedPlanningTask.from_file(duvur.PlanningDomain.from_file(domain_file), problem_file)
    context = task_context(lifted_task, kind)
    if domain_name == "blocks4ops":
        family, search = kr.ps.ext, "module program"
        options = getattr(family, f"{kind.capitalize()}ModuleProgramSearchOptions")()
        policy = family.dl.ModuleFactory.create_vashe_et_al_icaps2024_program(lifted_task.domain, context.domain_context.ext_repository)
    else:
        family, search = kr.ps.base, "sketch"
        options = getattr(family, f"{kind.capitalize()}SketchSearchOptions")()
        create = getattr(family.dl.SketchFactory, f"create_{domain_name}_ferolt_et_al_aaai2021")
        policy = create(lifted_task.domain, context.domain_context.base_repository)
    options.max_num_states = max_states
    options.max_time = timedelta(seconds=max_time)
    find = getattr(family, f"find_{kind}_solution")

    def status(key):
        for line in open("/proc/self/status"):
            if line.startswith(key):
                return int(line.split()[1]) * 1024

    with open("/proc/self/clear_refs", "w") as refs:
        refs.write("5")
    before = status("VmRSS:")
    started = time.perf_counter()
    try:
        outcome = find(context, policy, options).status.name
    except MemoryError:
        outcome = "MemoryError"
    seconds = time.perf_counter() - started
    peak = status("VmHWM:") - before
    print(json.dumps({"search": search, "status": outcome, "s": seconds, "peak": peak, "states": context.search_context.state_repository.get_state_count()}))
    """
)


def measure(domain, problem_file, kind, max_states, max_time):
    domain_file = ROOT / "tests" / "python" / "pddl" / domain / "domain.pddl"
    arguments = [str(pathlib.Path(__file__).resolve().parent), str(domain_file), str(problem_file), kind, str(max_states), str(max_time)]
    done = run([sys.executable, "-c", RUN, *arguments])
    if done.returncode != 0:
        return {"status": f"exit {done.returncode}"}
    return json.loads(done.stdout.splitlines()[-1])


def main():
    parser = benchmark_parser(__doc__)
    parser.add_argument("--tasks", nargs="*", choices=list(TASKS), default=list(TASKS), metavar="NAME", help="the tasks to run (default: all)")
    parser.add_argument("--max-states", type=whole_number(1), default=10**6)
    parser.add_argument("--max-time", type=positive_seconds, default=600.0)
    arguments = parser.parse_args()
    header = ["task", "kind", "search", "status", "s", "states", "peak MiB", "bytes/state"]
    widths = [22, 7, 15, 14, 9, 10, 10, 12]
    print(" ".join(h.rjust(w) for h, w in zip(header, widths)))
    with temporary_folder() as folder:
        for name in arguments.tasks:
            domain, problem = TASKS[name]
            problem_file = folder / f"{name}.pddl"
            problem_file.write_text(problem())
            for kind in ("ground", "lifted"):
                row = measure(domain, problem_file, kind, arguments.max_states, arguments.max_time)
                peak, states = row.get("peak"), row.get("states")
                values = [
                    name,
                    kind,
                    row.get("search"),
                    row["status"],
                    row.get("s"),
                    states,
                    None if peak is None else peak / 2**20,
                    peak / states if peak is not None and states else None,
                ]
                print(" ".join(cell(v, w, 1) for v, w in zip(values, widths)), flush=True)


if __name__ == "__main__":
    main()
