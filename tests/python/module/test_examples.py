"""The examples of the README run as scripts: each prints a plan, one PDDL action a line, that
replays from the initial state to a goal."""

import subprocess
import sys
from pathlib import Path

import pytest
from planning_helpers import PDDL
from search_helpers import planning_task, replays

EXAMPLES = Path(__file__).resolve().parents[3] / "examples"


def run(example, *arguments):
    return subprocess.run([sys.executable, str(EXAMPLES / example), *map(str, arguments)], capture_output=True, text=True, timeout=120)


@pytest.mark.parametrize(
    ("example", "arguments", "task"),
    [
        ("sketch_plan.py", [], ("gripper", "p2.pddl")),
        ("sketch_plan.py", [PDDL / "spanner" / "domain.pddl", PDDL / "spanner" / "p2.pddl"], ("spanner", "p2.pddl")),
        ("program_plan.py", [], ("blocks4ops", "p4.pddl")),
    ],
)
def test_an_example_prints_a_plan_that_reaches_the_goal(example, arguments, task):
    result = run(example, *arguments)
    assert result.returncode == 0, result.stderr
    lines = result.stdout.splitlines()
    assert lines and all(line.startswith("(") and line.endswith(")") for line in lines)
    assert replays(planning_task(*task), lines)


def test_the_sketch_example_reads_a_sketch_file_and_reports_a_failed_search(tmp_path):
    """The empty sketch solves gripper by one search to a goal state; no sketch reaches a goal
    that no state satisfies."""
    sketch = tmp_path / "empty.sketch"
    sketch.write_text("(:sketch (:features) (:rules))")
    domain = PDDL / "gripper" / "domain.pddl"
    result = run("sketch_plan.py", domain, PDDL / "gripper" / "p1.pddl", sketch)
    assert result.returncode == 0 and result.stdout.splitlines() == ["(pick ball1 rooma left)", "(move rooma roomb)", "(drop ball1 roomb left)"]
    unreachable = tmp_path / "unreachable.pddl"
    unreachable.write_text(
        "(define (problem unreachable) (:domain gripper) (:objects rooma roomb - room ball1 - ball)"
        " (:init (at-robby rooma) (free left) (free right) (at ball1 rooma)) (:goal (and (at ball1 roomb) (carry ball1 left))))"
    )
    result = run("sketch_plan.py", domain, unreachable, sketch)
    assert result.returncode == 1 and result.stdout == "" and result.stderr == "no plan: FAILURE\n"
