"""Measures the memory of policy searches per registered planning state,
ground against lifted, on seeded tasks of the fixture domains: the reference
sketches of gripper, blocks3ops and delivery (`kr.ps.base`) and the reference
module program on blocks4ops (`kr.ps.ext`).

The tasks are read from a folder of seeded problem files with their
manifest.json ({name: {domain, problem, ...}}), as the task generator of the
policy-search experiments writes them (gen_tasks.py OUTDIR). Each search runs
in a fresh interpreter: the task and its context are built, the peak resident
size is reset (/proc/self/clear_refs), the search runs, and the rise of the
peak above the resident size before the search is divided by the states the
task's state repository holds afterwards. Limits: --max-states (the search's
`max_num_states`) and --max-time seconds. A search that runs out of memory
is reported as "MemoryError". Linux only. Run:
    python bench/state_memory.py PROBLEMS [--tasks NAME ...] [--max-states N] [--max-time S]
"""

import json
import pathlib
import sys
import textwrap

from child_processes import run
from command_line import benchmark_parser, existing_folder, positive_seconds, whole_number
from search_rows import cell

ROOT = pathlib.Path(__file__).resolve().parent.parent
TASKS = ("delivery-20x20-10-s1", "blocks3ops-50-s1", "blocks4ops-50-s1", "gripper-200")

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


def read_manifest(parser, problems, tasks):
    """The manifest of the folder `problems`, once it holds one with an entry for each of `tasks`;
    otherwise the run ends through `parser.error`, with status 2, on one line that says what lacks."""
    existing_folder(parser, problems)
    manifest_file = problems / "manifest.json"
    if not manifest_file.is_file():
        parser.error(f"{problems} lacks manifest.json: it must be a folder of seeded problem files as gen_tasks.py OUTDIR writes them")
    manifest = json.loads(manifest_file.read_text())
    missing = [name for name in tasks if name not in manifest]
    if missing:
        parser.error(f"{manifest_file} lacks the tasks {', '.join(missing)}")
    return manifest


def measure(problems, entry, kind, max_states, max_time):
    domain_file = ROOT / "tests" / "python" / "pddl" / entry["domain"] / "domain.pddl"
    arguments = [str(pathlib.Path(__file__).resolve().parent), str(domain_file), str(problems / entry["problem"]), kind, str(max_states), str(max_time)]
    done = run([sys.executable, "-c", RUN, *arguments])
    if done.returncode != 0:
        return {"status": f"exit {done.returncode}"}
    return json.loads(done.stdout.splitlines()[-1])


def main():
    parser = benchmark_parser(__doc__)
    parser.add_argument("problems", type=pathlib.Path, help="folder of seeded problem files with their manifest.json")
    parser.add_argument("--tasks", nargs="*", default=list(TASKS))
    parser.add_argument("--max-states", type=whole_number(1), default=10**7)
    parser.add_argument("--max-time", type=positive_seconds, default=600.0)
    arguments = parser.parse_args()
    manifest = read_manifest(parser, arguments.problems, arguments.tasks)
    header = ["task", "kind", "search", "status", "s", "states", "peak MiB", "bytes/state"]
    widths = [22, 7, 15, 14, 9, 10, 10, 12]
    print(" ".join(h.rjust(w) for h, w in zip(header, widths)))
    for name in arguments.tasks:
        for kind in ("ground", "lifted"):
            row = measure(arguments.problems, manifest[name], kind, arguments.max_states, arguments.max_time)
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
