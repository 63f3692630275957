"""Solves generated gripper and blocks3ops tasks with `find_ground_solution`
and `find_lifted_solution` under the domains' reference sketches, side by
side with Fast Downward's blind search on the same PDDL files, in the same
run.

The two searches are not of the same kind: Fast Downward's A* with the blind
heuristic is an optimal search that knows nothing of the domain, the sketch
search is guided by the sketch's rules and claims no optimality. Both plan
lengths are printed. Our breadth-first expansions are compared with Fast
Downward's expanded states, and the distinct states our search registered
with its evaluated states.

Our columns: the wall time of the search (best of --rounds, each on a fresh
task context), the status, the expansions and registered states (from the
test extension `_ps_probe`, found in the build tree of `bash scripts/test.sh`;
without it only the state repository's count is printed, under "registered"),
the proof-graph vertices and the plan length; every plan is replayed on a
fresh task of the search's kind, and a row whose plan does not replay is marked "!".

Fast Downward (`pip install up-fast-downward`) is a peer of the benchmark
only; without it its columns stay empty. It runs its driver on both files
with a time budget (--budget, default 60 s). Run:
    python bench/sketch_search.py [--rounds R] [--budget SECONDS] [--tasks NAME ...]
"""

import argparse
import pathlib
import re
import sys
import tempfile
import time

import duvur
from fast_downward import fast_downward_script, run_limited
from generated_tasks import blocks3ops_random_problem, blocks3ops_tower_problem, gripper_problem
from search_rows import cell, replays, task_context
from vurevoz._vurevoz import kr

ROOT = pathlib.Path(__file__).resolve().parent.parent
FIXTURES = ROOT / "tests" / "python" / "pddl"
sys.path.insert(0, str(ROOT / "build" / "package" / "tests"))
try:
    import _ps_probe
except ImportError:
    _ps_probe = None

P = kr.ps.base
SKETCHES = {"gripper": P.dl.SketchFactory.create_gripper_ferolt_et_al_aaai2021, "blocks3ops": P.dl.SketchFactory.create_blocks3ops_ferolt_et_al_aaai2021}


def tasks():
    """{name: (domain, problem text)} in the order of the table."""
    made = {f"gripper-{n}": ("gripper", gripper_problem(n)) for n in (2, 4, 8, 12, 16, 20, 30)}
    for n in (4, 6, 8, 10, 12):
        made[f"blocks3ops-{n}"] = ("blocks3ops", blocks3ops_tower_problem(n))
        for seed in (1, 2):
            made[f"blocks3ops-{n}-r{seed}"] = ("blocks3ops", blocks3ops_random_problem(n, seed))
    return made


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


def ours(domain, lifted_task, kind, rounds):
    best = None
    for _ in range(rounds):
        context = task_context(lifted_task, kind)
        find, options = getattr(P, f"find_{kind}_solution"), getattr(P, f"{kind.capitalize()}SketchSearchOptions")()
        sketch = SKETCHES[domain](lifted_task.domain, context.domain_context.base_repository)
        started = time.perf_counter()
        results = find(context, sketch, options)
        seconds = time.perf_counter() - started
        if best is None or seconds < best[0]:
            best = (seconds, results, context)
    seconds, results, context = best
    row = {"s": seconds, "status": results.status.name, "vertices": results.graph.get_num_vertices()}
    if _ps_probe is not None:
        statistics = _ps_probe.search_statistics(results)
        row["expanded"], row["registered"] = statistics["expanded"], statistics["registered"]
    else:
        row["expanded"], row["registered"] = None, context.search_context.state_repository.get_state_count()
    actions = plan(results.graph) if results.is_successful() else None
    row["plan"] = None if actions is None else len(actions)
    row["replays"] = actions is not None and replays(lifted_task, actions, kind)
    return row


def blind(script, domain_file, problem_file, budget):
    """Fast Downward's driver with A* and the blind heuristic on both files."""
    if script is None:
        return {}
    with tempfile.TemporaryDirectory() as folder:
        started = time.perf_counter()
        code, output, _ = run_limited(
            [sys.executable, str(script), "--search-time-limit", f"{int(budget)}s", str(domain_file), str(problem_file), "--search", "astar(blind())"], 2 * budget, folder
        )
        total = time.perf_counter() - started
    if code is None or "Solution found" not in output:
        return {"status": "out of budget" if code is None or "Time limit" in output else "failed", "total s": total}
    row = {"status": "solved", "total s": total}
    for key, pattern in [("expanded", r"Expanded (\d+) state\(s\)\."), ("evaluated", r"Evaluated (\d+) state\(s\)\."), ("generated", r"Generated (\d+) state\(s\)\."), ("plan", r"Plan length: (\d+) step")]:
        found = re.findall(pattern, output)
        row[key] = int(found[-1]) if found else None
    found = re.findall(r"Search time: ([\d.]+)s", output)
    row["search s"] = float(found[-1]) if found else None
    return row


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--budget", type=float, default=60.0)
    parser.add_argument("--fast-downward", help="path of fast-downward.py (default: this interpreter's up-fast-downward)")
    parser.add_argument("--tasks", nargs="*", help="names of the tasks to run (default: all)")
    arguments = parser.parse_args()
    script = fast_downward_script(arguments.fast_downward)
    made = tasks()
    names = arguments.tasks or list(made)
    print("ours: expanded = breadth-first expansions, registered = distinct states; FD blind: expanded = expanded states, evaluated = evaluated states")
    header = ["task", "kind", "s", "status", "expanded", "registered", "vertices", "plan", "FD s", "FD search s", "FD status", "FD expanded", "FD evaluated", "FD generated", "FD plan", "exp ratio"]
    widths = [20, 7, 9, 14, 10, 11, 9, 6, 9, 12, 14, 12, 13, 13, 8, 10]
    print(" ".join(h.rjust(w) for h, w in zip(header, widths)))
    with tempfile.TemporaryDirectory() as folder:
        for name in names:
            domain, text = made[name]
            domain_file = FIXTURES / domain / "domain.pddl"
            problem_file = pathlib.Path(folder) / f"{name}.pddl"
            problem_file.write_text(text)
            lifted_task = duvur.LiftedPlanningTask.from_file(duvur.PlanningDomain.from_file(str(domain_file)), str(problem_file))
            theirs = blind(script, domain_file, problem_file, arguments.budget)
            for kind in ("ground", "lifted"):
                try:
                    row = ours(domain, lifted_task, kind, arguments.rounds)
                except ValueError as error:
                    # The planning library could not build the task.
                    row = {"s": None, "status": f"{type(error).__name__}", "expanded": None, "registered": None, "vertices": None, "plan": None, "replays": False}
                status = row["status"] + ("" if row["replays"] or row["plan"] is None else " !")
                ratio = theirs["expanded"] / row["expanded"] if theirs.get("expanded") and row["expanded"] else None
                values = [name, kind, row["s"], status, row["expanded"], row["registered"], row["vertices"], row["plan"], theirs.get("total s"), theirs.get("search s"),
                          theirs.get("status"), theirs.get("expanded"), theirs.get("evaluated"), theirs.get("generated"), theirs.get("plan"), ratio]
                print(" ".join(cell(v, w, 1 if i == len(values) - 1 else 3) for i, (v, w) in enumerate(zip(values, widths))), flush=True)


if __name__ == "__main__":
    main()
