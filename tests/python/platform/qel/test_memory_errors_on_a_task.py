"""The calls that grow a task's shared tables, cut by MemoryError: grounding, and the lifted state
space and the lifted successor generator, which intern atoms, derived atoms and ground actions as
they go. Whatever point the error cuts, the task is left whole, and the same call made again gives
what it gives on a fresh task: the same numbers of atoms, actions and axioms, and so the same ground
task, tables included, and the same state space. Each case is a child process whose address space is
limited to what it maps plus a share of what the call adds there; the limit is lifted once the error
is raised. A step that fails otherwise (a negative cost) leaves the task as it was, too."""

import json
import os
import subprocess
import sys
from pathlib import Path

import duvur
import pytest
from planning_helpers import PDDL
from sanitizers import skip_where_the_allocator_ends_the_process

HELPERS = Path(__file__).resolve().parents[2] / "helpers"

# `triples(n)` (of the planning helpers): n^3 actions, n^2 derived atoms, n + 1 states. `CALLS`
# holds each call on a task, and what is compared after it: what the call gives when made again,
# and the ground task of the same task (whose atoms and actions the lifted calls numbered).
CHILD = r"""
import json, mmap, resource, sys
import duvur
from planning_helpers import triples
from serialization_helpers import planning_tables
from vurevoz._vurevoz import datasets


def state_space(context, generate):
    graph = generate(context, datasets.StateGraphGenerationOptions()).graph.get_forward_graph()
    return graph.get_num_vertices(), graph.get_num_edges()


def ground_summary(ground):
    search_task = duvur.GroundSearchTask(ground)
    initial = duvur.GroundStateRepository(search_task).get_initial_state()
    applicable = duvur.GroundSuccessorGenerator(search_task, duvur.ExecutionContext()).get_applicable_actions(initial)
    context = datasets.GroundTaskSearchContext(search_task, duvur.ExecutionContext())
    return planning_tables(ground), list(map(str, applicable)), state_space(context, datasets.generate_ground_state_graph_result)


def lifted_state_space(task):
    context = datasets.LiftedTaskSearchContext(duvur.LiftedSearchTask(task), duvur.ExecutionContext())
    return state_space(context, datasets.generate_lifted_state_graph_result)


def lifted_successors(task):
    search_task = duvur.LiftedSearchTask(task)
    initial = duvur.LiftedStateRepository(search_task).get_initial_state()
    applicable = duvur.LiftedSuccessorGenerator(search_task, duvur.ExecutionContext()).get_applicable_actions(initial)
    return list(map(str, applicable)), sorted(initial.get_derived_atoms())


CALLS = {
    "grounding": (duvur.ground, lambda task: ground_summary(duvur.ground(task))),
    "lifted state space": (lifted_state_space, lambda task: (lifted_state_space(task), ground_summary(duvur.ground(task)))),
    "lifted successors": (lifted_successors, lambda task: (lifted_successors(task), ground_summary(duvur.ground(task)))),
}


def mapped():
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[0]) * resource.getpagesize()


def peak():
    with open("/proc/self/status") as status:
        return next(int(line.split()[1]) * 1024 for line in status if line.startswith("VmPeak:"))


call, summary = CALLS[sys.argv[1]]
n = int(sys.argv[2])
task = triples(n)
if len(sys.argv) == 3:
    # What the call adds to the address space. The peak counts from here: the address space is held
    # up to the peak reached so far (the import's, whose set-ups ask for room they do not all take).
    held = mmap.mmap(-1, peak() - mapped(), prot=0) if peak() > mapped() else None  # prot: PROT_NONE
    before = mapped()
    call(task)
    print(peak() - before)
    sys.exit(0)
soft, hard = resource.getrlimit(resource.RLIMIT_AS)
resource.setrlimit(resource.RLIMIT_AS, (mapped() + int(sys.argv[3]), hard))
try:
    call(task)
    cut = False
except MemoryError:
    cut = True
finally:
    resource.setrlimit(resource.RLIMIT_AS, (soft, hard))
print(json.dumps({"cut": cut, "same": summary(task) == summary(triples(n))}))
"""

NUM_OBJECTS = 20
# The limits above what the child maps, as shares of what the call adds: each cuts the call at
# another of its steps. The lifted successors' last tenth or so is the binding runtime making
# their 8,000 Python objects, where running out of memory ends the process (see the README).
SHARES = {
    "grounding": [0.1, 0.3, 0.5, 0.7, 0.9],
    "lifted state space": [0.1, 0.3, 0.5, 0.7, 0.9],
    "lifted successors": [0.1, 0.3, 0.5, 0.7],
}


def run_child(*arguments):
    environment = dict(os.environ, PYTHONPATH=os.pathsep.join(filter(None, [str(HELPERS), os.environ.get("PYTHONPATH")])))
    child = subprocess.run([sys.executable, "-c", CHILD, *map(str, arguments)], capture_output=True, text=True, timeout=300, env=environment)
    assert child.returncode == 0, child.stderr[-2000:]
    return child.stdout.strip().splitlines()[-1]


@skip_where_the_allocator_ends_the_process
@pytest.mark.skipif(not sys.platform.startswith("linux"), reason="reads /proc")
@pytest.mark.parametrize("call", SHARES)
def test_a_call_cut_by_memory_error_leaves_a_task_that_answers_as_a_fresh_one(call):
    """Status -11 and "IndexError: action N is not one of the task's N actions" were a grounding cut
    between an action's binding and the action: the ground task named an action of no record."""
    growth = int(run_child(call, NUM_OBJECTS))
    outcomes = [json.loads(run_child(call, NUM_OBJECTS, int(share * growth))) for share in SHARES[call]]
    assert all(outcome["same"] for outcome in outcomes), outcomes
    # The limits cut the call, but for the last ones maybe.
    assert all(outcome["cut"] for outcome in outcomes[:2]), outcomes


def line_task_with_a_negative_cost():
    text = (PDDL / "line" / "p1.pddl").read_text()
    assert "(= (road-cost p1 p2) 3)" in text
    domain = duvur.PlanningDomain.from_text((PDDL / "line" / "domain.pddl").read_text())
    return duvur.LiftedPlanningTask.from_text(domain, text.replace("(= (road-cost p1 p2) 3)", "(= (road-cost p1 p2) -3)"), "line-p.pddl")


def test_a_grounding_that_refuses_an_action_for_its_negative_cost_refuses_it_again():
    """The refused action stayed in the task, and grounding it again returned a ground task with it."""
    task = line_task_with_a_negative_cost()
    for _ in range(2):
        with pytest.raises(ValueError, match=r"line-p.pddl:8:34: action \(walk p1 p2\) has a negative cost \(-3\)"):
            duvur.ground(task)
