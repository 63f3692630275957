"""Generates the full state space of gripper and blocks-world tasks of growing
size with `datasets.generate_ground_state_graph` and
`generate_lifted_state_graph`, and prints states per second beside a plain
breadth-first expansion by the pure-Python planner pyperplan over the same
PDDL files, in the same run.

Needs pyperplan in the environment (`pip install pyperplan`); it is not a test
dependency. pyperplan expands under a time budget per task (its rate is taken
over the states it reached), the datasets library always exhausts the space.
Run:
    python bench/state_spaces.py [--budget SECONDS] [--repeat R]
"""

import argparse
import collections
import pathlib
import sys
import tempfile
import time

import duvur
from pyperplan import grounding as pyperplan_grounding
from pyperplan.pddl.parser import Parser

from problems import blocks_problem
from vurevoz._vurevoz import datasets

FIXTURES = pathlib.Path(__file__).resolve().parent.parent / "tests" / "python" / "pddl"


def gripper_problem(num_balls):
    balls = " ".join(f"ball{i}" for i in range(1, num_balls + 1))
    at = " ".join(f"(at ball{i} rooma)" for i in range(1, num_balls + 1))
    goal = " ".join(f"(at ball{i} roomb)" for i in range(1, num_balls + 1))
    return (
        f"(define (problem gripper-{num_balls}) (:domain gripper)\n"
        f"  (:objects rooma roomb - room {balls} - ball)\n"
        f"  (:init (at-robby rooma) (free left) (free right) {at})\n"
        f"  (:goal (and {goal})))\n"
    )


TASKS = [
    ("gripper", "gripper-6", lambda: gripper_problem(6)),
    ("gripper", "gripper-8", lambda: gripper_problem(8)),
    ("gripper", "gripper-10", lambda: gripper_problem(10)),
    ("blocks4ops", "blocks-6", lambda: blocks_problem(6)),
    ("blocks4ops", "blocks-7", lambda: blocks_problem(7)),
    ("blocks4ops", "blocks-8", lambda: blocks_problem(8)),
]


def vurevoz_expansion(domain_file, problem_file, kind, repeat):
    """Seconds and state count of one full generation; every repetition gets a
    fresh context, so no state is known beforehand."""
    lifted_task = duvur.LiftedPlanningTask.from_file(duvur.PlanningDomain.from_file(str(domain_file)), str(problem_file))
    if kind == "ground":
        task = duvur.GroundSearchTask(duvur.ground(lifted_task))
        make_context, generate = datasets.GroundTaskSearchContext, datasets.generate_ground_state_graph
    else:
        task = duvur.LiftedSearchTask(lifted_task)
        make_context, generate = datasets.LiftedTaskSearchContext, datasets.generate_lifted_state_graph
    best = float("inf")
    for _ in range(repeat):
        context = make_context(task, duvur.ExecutionContext())
        start = time.perf_counter()
        graph = generate(context)
        best = min(best, time.perf_counter() - start)
        forward = graph.get_forward_graph()
        counts = forward.get_num_vertices(), forward.get_num_edges()
        # Released outside the timed part: the graph holds the repository.
        del forward, graph, context
    return best, *counts


def pyperplan_expansion(domain_file, problem_file, budget):
    """Seconds, states and transitions of a breadth-first expansion with
    pyperplan's ground successor function, stopped after `budget` seconds;
    and whether it exhausted the space."""
    parser = Parser(str(domain_file), str(problem_file))
    task = pyperplan_grounding.ground(parser.parse_problem(parser.parse_domain()))
    start = time.perf_counter()
    seen = {task.initial_state}
    queue = collections.deque([task.initial_state])
    num_transitions = 0
    while queue:
        if time.perf_counter() - start > budget:
            return time.perf_counter() - start, len(seen), num_transitions, False
        state = queue.popleft()
        for _, successor in task.get_successor_states(state):
            num_transitions += 1
            if successor not in seen:
                seen.add(successor)
                queue.append(successor)
    return time.perf_counter() - start, len(seen), num_transitions, True


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--budget", type=float, default=20.0, help="seconds of pyperplan expansion per task")
    parser.add_argument("--repeat", type=int, default=3, help="generations per task and kind; the fastest counts")
    arguments = parser.parse_args()

    header = f"{'task':<11} {'states':>8} {'edges':>9} {'ground/s':>11} {'lifted/s':>11} {'pyperplan/s':>12} {'ground x':>9} {'lifted x':>9}"
    print(header)
    print("-" * len(header))
    with tempfile.TemporaryDirectory() as folder:
        for domain_name, name, make_problem in TASKS:
            domain_file = FIXTURES / domain_name / "domain.pddl"
            problem_file = pathlib.Path(folder) / f"{name}.pddl"
            problem_file.write_text(make_problem())
            ground_seconds, states, edges = vurevoz_expansion(domain_file, problem_file, "ground", arguments.repeat)
            lifted_seconds, lifted_states, lifted_edges = vurevoz_expansion(domain_file, problem_file, "lifted", arguments.repeat)
            assert (lifted_states, lifted_edges) == (states, edges)
            seconds, reached, transitions, exhausted = pyperplan_expansion(domain_file, problem_file, arguments.budget)
            if exhausted:
                assert reached == states, (reached, states)
            ground_rate, lifted_rate, pyperplan_rate = states / ground_seconds, states / lifted_seconds, reached / seconds
            note = "" if exhausted else f"  (pyperplan cut after {reached} states)"
            print(
                f"{name:<11} {states:>8} {edges:>9} {ground_rate:>11.0f} {lifted_rate:>11.0f} {pyperplan_rate:>12.0f}"
                f" {ground_rate / pyperplan_rate:>9.1f} {lifted_rate / pyperplan_rate:>9.1f}{note}",
                flush=True,
            )
    return 0


if __name__ == "__main__":
    sys.exit(main())
