"""Expansions per second of successor generation over whole state spaces.

Compares duvur's ground and lifted successor generators with the pure-Python
planner pyperplan (install it with `pip install pyperplan`; it is skipped when
missing and on domains outside its STRIPS subset). Run from the repository root:

    .venv/bin/python bench/successors.py
"""

import collections
import sys
import time
from pathlib import Path

import duvur
from command_line import benchmark_parser
from generated_tasks import gripper_problem
from temporary_folders import temporary_folder

PDDL = Path(__file__).resolve().parent.parent / "tests" / "python" / "pddl"
FIXTURES = [
    ("gripper", "p3.pddl", True),
    ("blocks4ops", "p4.pddl", True),
    ("blocks3ops", "p4.pddl", False),
    ("spanner", "p2.pddl", True),
    ("delivery", "p2.pddl", True),
    ("features", "p1.pddl", False),
]


def blocks_problem(num_blocks):
    blocks = [f"b{i}" for i in range(num_blocks)]
    tower = " ".join(f"(on {a} {b})" for a, b in zip(blocks, blocks[1:]))
    return f"""(define (problem blocks-{num_blocks}) (:domain blocks4ops)
      (:objects {" ".join(blocks)} - block)
      (:init (clear {blocks[0]}) {tower} (ontable {blocks[-1]}) (handempty))
      (:goal (on {blocks[-1]} {blocks[0]})))"""


# Larger tasks than the test fixtures, written next to copies of their domains in a temporary folder
# (pyperplan reads files), which the run removes however it ends.
GENERATED = [("gripper", "gripper-8.pddl", gripper_problem(8)), ("blocks4ops", "blocks-6.pddl", blocks_problem(6))]

KINDS = {
    "ground": (duvur.GroundSearchTask, duvur.GroundStateRepository, duvur.GroundSuccessorGenerator, duvur.GroundNode),
    "lifted": (duvur.LiftedSearchTask, duvur.LiftedStateRepository, duvur.LiftedSuccessorGenerator, duvur.LiftedNode),
}


def duvur_rate(domain_name, problem_file, kind):
    domain = duvur.PlanningDomain.from_file(str(PDDL / domain_name / "domain.pddl"))
    lifted = duvur.LiftedPlanningTask.from_file(domain, str(PDDL / domain_name / problem_file))
    make_task, make_repository, make_generator, make_node = KINDS[kind]
    task = make_task(duvur.ground(lifted) if kind == "ground" else lifted)
    repository = make_repository(task)
    generator = make_generator(task, duvur.ExecutionContext())
    start = time.perf_counter()
    first = repository.get_initial_state()
    seen = {first}
    queue = collections.deque([first])
    while queue:
        state = queue.popleft()
        for labeled in generator.get_labeled_successor_nodes(make_node(state, 0.0)):
            if labeled.node.state not in seen:
                seen.add(labeled.node.state)
                queue.append(labeled.node.state)
    return len(seen), len(seen) / (time.perf_counter() - start)


def pyperplan_rate(domain_name, problem_file):
    try:
        from pyperplan import grounding
        from pyperplan.pddl.parser import Parser
    except ImportError:
        return None
    parser = Parser(str(PDDL / domain_name / "domain.pddl"), str(PDDL / domain_name / problem_file))
    problem = parser.parse_problem(parser.parse_domain())
    task = grounding.ground(problem)
    start = time.perf_counter()
    seen = {task.initial_state}
    queue = collections.deque([task.initial_state])
    while queue:
        state = queue.popleft()
        for _, successor in task.get_successor_states(state):
            if successor not in seen:
                seen.add(successor)
                queue.append(successor)
    return len(seen), len(seen) / (time.perf_counter() - start)


def main():
    benchmark_parser(__doc__).parse_args()
    with temporary_folder() as workspace:
        fixtures = list(FIXTURES)
        for domain_name, problem_file, text in GENERATED:
            (workspace / domain_name).mkdir()
            (workspace / domain_name / "domain.pddl").write_text((PDDL / domain_name / "domain.pddl").read_text())
            (workspace / domain_name / problem_file).write_text(text)
            fixtures.append((str(workspace / domain_name), problem_file, True))
        print(f"{'task':<22}{'states':>8}{'ground/s':>12}{'lifted/s':>12}{'pyperplan/s':>14}")
        for domain_name, problem_file, strips in fixtures:
            states, ground = duvur_rate(domain_name, problem_file, "ground")
            _, lifted = duvur_rate(domain_name, problem_file, "lifted")
            reference = pyperplan_rate(domain_name, problem_file) if strips else None
            other = f"{reference[1]:>14.0f}" if reference else f"{'-':>14}"
            print(f"{Path(domain_name).name + '/' + problem_file:<22}{states:>8}{ground:>12.0f}{lifted:>12.0f}{other}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
