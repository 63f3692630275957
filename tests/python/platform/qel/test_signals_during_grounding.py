"""Grounding keeps the interpreter lock and runs Python's signal handlers as it goes: Ctrl-C and a
handler's own exception end it early and pass on as they were raised; a handler may ground, read
and search the same task meanwhile; and a task whose grounding was stopped, however often, grounds
again into what a fresh task grounds into. Each case runs in a child process with a timeout, which
a hang turns into a failure."""

import os
import signal
import subprocess
import sys
import time
from pathlib import Path

import pytest
from planning_helpers import PDDL
from sanitizers import SLOWDOWN

HELPERS = Path(__file__).resolve().parents[2] / "helpers"

# The child's common part.
# - `triples(n)` (of the planning helpers): n^3 actions and n^2 axioms, every binding reachable
#   (60 objects: about 2 s here), and n + 1 states.
# - `triangles(m)`: a task whose grounding is one long join that finds nothing: the triangles of
#   the complete bipartite graph of m + m objects (250: about 2 s here).
# - `planning_tables(task)` (of the serialization helpers): a ground or lifted task's
#   serialization, table by table, equal for two tasks made alike, numbers included;
#   `ground_summary(ground)` leaves the numbers out.
# - `on_every_poll(handler)` makes `handler(run)` run at each poll of the grounding's signal check
#   (each poll finds a timer's signal pending), but not inside its own run (a call that it makes
#   may poll as well); `runs` counts its runs. `stop_timer()` ends that.
PRELUDE = r"""
import os, signal, sys, time, traceback
import duvur
from planning_helpers import triples
from serialization_helpers import planning_tables
from vurevoz._vurevoz import datasets

signal.signal(signal.SIGINT, signal.default_int_handler)
TRIANGLES = duvur.PlanningDomain.from_text('''(define (domain triangles) (:requirements :strips)
  (:predicates (edge ?x ?y) (found ?x ?y ?z))
  (:action close :parameters (?x ?y ?z) :precondition (and (edge ?x ?y) (edge ?y ?z) (edge ?z ?x)) :effect (found ?x ?y ?z)))''')


def triangles(m):
    names = " ".join(f"a{i} b{i}" for i in range(m))
    edges = " ".join(f"(edge a{i} b{j}) (edge b{j} a{i})" for i in range(m) for j in range(m))
    return duvur.LiftedPlanningTask.from_text(TRIANGLES, f"(define (problem p) (:domain triangles) (:objects {names}) (:init {edges}) (:goal (found a0 b0 a0)))")


def state_space(ground):
    context = datasets.GroundTaskSearchContext(duvur.GroundSearchTask(ground), duvur.ExecutionContext())
    graph = datasets.generate_ground_state_graph_result(context, datasets.StateGraphGenerationOptions()).graph.get_forward_graph()
    return graph.get_num_vertices(), graph.get_num_edges()


def ground_summary(ground):
    # Every action applies in the initial state, and every axiom fires there.
    search_task = duvur.GroundSearchTask(ground)
    generator = duvur.GroundSuccessorGenerator(search_task, duvur.ExecutionContext())
    initial = duvur.GroundStateRepository(search_task).get_initial_state()
    return sorted(map(str, generator.get_applicable_actions(initial))), sorted(initial.get_derived_atoms()), state_space(ground)


runs = 0
running = False


def on_every_poll(handler):
    def run(*_):
        global runs, running
        if running:
            return
        running = True
        runs += 1
        try:
            handler(runs)
        finally:
            running = False

    signal.signal(signal.SIGALRM, run)
    signal.setitimer(signal.ITIMER_REAL, 0.01, 0.01)


def stop_timer():
    signal.setitimer(signal.ITIMER_REAL, 0)
"""


def run_child(script, *arguments):
    environment = dict(os.environ, PYTHONPATH=os.pathsep.join(filter(None, [str(HELPERS), os.environ.get("PYTHONPATH")])))
    command = [sys.executable, "-c", PRELUDE + script, *map(str, arguments)]
    return subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=environment)


def output_of(child, timeout=120):
    """What the child printed, once it ended with status 0."""
    try:
        out, err = child.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        child.kill()
        out, err = child.communicate()
        pytest.fail(f"the child still ran {timeout} s on: {err}")
    assert child.returncode == 0, err
    return out


CTRL_C_IN_A_LONG_GROUNDING = """
task = {task}
print("ready", flush=True)
try:
    duvur.ground(task)
    print("returned", time.monotonic(), flush=True)
except KeyboardInterrupt:
    print("caught", time.monotonic(), flush=True)
# Nothing of the interrupted grounding stands in the way of the next.
assert len(ground_summary(duvur.ground({small_task}))[0]) == {small_actions}
"""

LONG_GROUNDINGS = {
    "many actions": ("triples(60)", "triples(5)", 125),
    "a long join that finds nothing": ("triangles(250)", "triangles(5)", 0),
}


@pytest.mark.parametrize("task, small_task, small_actions", LONG_GROUNDINGS.values(), ids=LONG_GROUNDINGS)
def test_ctrl_c_ends_a_long_grounding_early(task, small_task, small_actions):
    """SIGINT from another process 0.3 s into a grounding of about 2 s, as Ctrl-C in a terminal sends
    it. KeyboardInterrupt reached the caller only once the grounding had ended, its result lost. The
    bound is generous: the grounding polls its signal check about every 0.1 s."""
    child = run_child(CTRL_C_IN_A_LONG_GROUNDING.format(task=task, small_task=small_task, small_actions=small_actions))
    assert child.stdout.readline() == "ready\n", child.communicate()[1]
    time.sleep(0.3)
    sent = time.monotonic()
    child.send_signal(signal.SIGINT)
    what, when = output_of(child).split()
    assert what == "caught"
    assert float(when) - sent < 1.0 * SLOWDOWN


# Each handler makes an exception be raised at its third run: by a handler of Python's (SIGINT's
# default one, as Ctrl-C) or by its own raise.
RAISING_HANDLERS = {
    "Ctrl-C": ("KeyboardInterrupt", "os.kill(os.getpid(), signal.SIGINT)"),
    "a handler raising KeyboardInterrupt": ("KeyboardInterrupt", "raise KeyboardInterrupt"),
    "a handler raising LookupError": ("LookupError", "raise LookupError('from the handler')"),
}

GROUND_UNTIL_RAISED = """
def third_run_raises(run):
    if run == 3:
        stop_timer()
        {action}


def ground(task):
    return duvur.ground(task)


on_every_poll(third_run_raises)
try:
    ground(triples(60))
    raise AssertionError("the grounding ended")
except {error} as error:
    assert type(error) is {error}, repr(error)
    assert (error.__context__, error.__cause__) == (None, None), traceback.format_exception(error)
    # It came out of the grounding, from the handler that it ran.
    assert [frame.name for frame in traceback.extract_tb(error.__traceback__)][1:4] == ["ground", "run", "third_run_raises"]
assert runs == 3
"""


@pytest.mark.parametrize("error, action", RAISING_HANDLERS.values(), ids=RAISING_HANDLERS)
def test_the_exception_of_a_signal_handler_passes_on_alone(error, action):
    output_of(run_child(GROUND_UNTIL_RAISED.format(error=error, action=action)))


GROUND_THROUGH_INTERRUPTIONS = """
n = int(sys.argv[1])
fresh = duvur.ground(triples(n))
expected = planning_tables(fresh), state_space(fresh)
task = triples(n)
# Attempt k is stopped at its handler's k-th run, one poll later than attempt k - 1 was; each
# takes the task up as the attempts before it left it, and the last one ends.
attempts = 0
while True:
    attempts += 1

    def stop_at_run(run, attempts=attempts):
        if run == attempts:
            stop_timer()
            raise KeyboardInterrupt

    runs = 0
    on_every_poll(stop_at_run)
    try:
        ground = duvur.ground(task)
        stop_timer()
        break
    except KeyboardInterrupt:
        pass
assert (planning_tables(ground), state_space(ground)) == expected
# Grounding it once more returns the same ground task.
assert duvur.ground(task).get_task() == ground.get_task()
print(attempts)
"""


def test_a_task_whose_grounding_was_stopped_grounds_again_as_a_fresh_one():
    """The same task's grounding stopped at its first poll, then at its second, and so on, until
    one ends: the stops fall in the instantiation of the actions and axioms and in the compiling
    of them. The ground task's actions, axioms, atoms and records, numbers included, and its state
    space are those of a fresh task's grounding."""
    assert int(output_of(run_child(GROUND_THROUGH_INTERRUPTIONS, 30))) > 1


# What each handler does with the task under grounding, `task`, at each of its runs: it appends
# what it finds to `seen`, to be compared with what it finds in a task that nothing grounds.
REENTERING_HANDLERS = {
    "grounds the task and searches it": "seen.append(state_space(duvur.ground(task)))",
    "grounds the task, then raises": "seen.append(state_space(duvur.ground(task)))\nstop_timer()\nraise LookupError('after grounding')",
    "reads the task": "seen.append((task.name, task.get_objects(), planning_tables(task)))",
    "searches the lifted task": """
context = datasets.LiftedTaskSearchContext(duvur.LiftedSearchTask(task), duvur.ExecutionContext())
graph = datasets.generate_lifted_state_graph_result(context, datasets.StateGraphGenerationOptions()).graph.get_forward_graph()
seen.append((graph.get_num_vertices(), graph.get_num_edges()))""",
    "reads and grounds a file": "seen.append(state_space(duvur.ground(duvur.LiftedPlanningTask.from_file(duvur.PlanningDomain.from_file(sys.argv[2]), sys.argv[3]))))",
}

GROUND_WITH_A_REENTERING_HANDLER = """
n = int(sys.argv[1])


def handler_of(task, seen):
    code = compile('''{action}''', "<handler>", "exec")
    return lambda run: exec(code, globals(), {{"task": task, "seen": seen}})


# What the handler finds in a task that nothing grounds meanwhile.
expected = []
try:
    handler_of(triples(n), expected)(1)
except LookupError:
    pass
task = triples(n)
seen = []
on_every_poll(handler_of(task, seen))
raised = None
try:
    outer = duvur.ground(task)
except LookupError as error:
    raised = str(error)
    outer = duvur.ground(task)
stop_timer()
# The first poll comes about 0.1 s into a grounding of about 0.5 s (a handler that grounds the task
# ends it at the next step); one run more may come once it has returned.
assert runs > 0, "the handler never ran inside the grounding"
assert ground_summary(outer) == ground_summary(duvur.ground(triples(n)))
assert seen == expected * runs, (seen, expected, runs)
assert raised == ("after grounding" if "raise" in '''{action}''' else None)
"""


@pytest.mark.parametrize("action", REENTERING_HANDLERS.values(), ids=REENTERING_HANDLERS)
def test_a_signal_handler_may_use_the_task_under_grounding(action):
    """The handler runs between the grounding's steps, where the grounding holds no lock of the
    task and no reference into its tables: what it does works as on a task that nothing grounds
    meanwhile, and the grounding then ends with what a fresh task grounds into (where the handler
    ground the task and raised, the task is ground)."""
    script = GROUND_WITH_A_REENTERING_HANDLER.format(action=action)
    output_of(run_child(script, 40, PDDL / "gripper" / "domain.pddl", PDDL / "gripper" / "p1.pddl"))
