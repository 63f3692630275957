"""The last step of an IDENTITY equivalence graph, the building of the graph of its classes, under
a timer's SIGALRM handler that watches for it: `python equivalence_graph_last_step.py MODE`.

The contexts are ground gripper with 19 balls, cut at 2,400,000 states, then ground gripper with
one ball, whose 8 states take microseconds: the second context's repository holds a state only
once the first state graph is made, so a handler run that finds one there runs in the last step
(or in those microseconds). The first state graph takes a few times longer than the last step,
which still spans several handler runs.

MODE `watch`: prints, as JSON, the monotonic time of every handler run with whether it found a
state there, and the time of the call's return.
MODE `interrupt`: at the first handler run that finds one, stops the timer, prints "last step" and
waits there for SIGINT (Python's own handler, which raises KeyboardInterrupt, as Ctrl-C); then
prints, as JSON, the name of what the call raised, whether anything is chained to it, and the
monotonic time at which it reached this caller (null for a call that returned)."""

import json
import signal
import sys
import time

import duvur
from search_helpers import gripper_problem, planning_task
from vurevoz import datasets

mode = sys.argv[1]


def ground_context(lifted_task):
    return datasets.GroundTaskSearchContext(duvur.GroundSearchTask(duvur.ground(lifted_task)), duvur.ExecutionContext())


contexts = [ground_context(planning_task(problem_text=gripper_problem(19))), ground_context(planning_task())]
last_repository = contexts[-1].state_repository
options = datasets.EquivalenceGraphGenerationOptions()
options.state_graph_options.max_num_states = 2_400_000
options.policy_mode = datasets.EquivalencePolicyMode.IDENTITY
runs = []


def watch(signum, frame):
    in_last_step = last_repository.get_state_count() > 0
    runs.append((time.monotonic(), in_last_step))
    if in_last_step and mode == "interrupt":
        signal.setitimer(signal.ITIMER_REAL, 0)
        print("last step", flush=True)
        time.sleep(240)


signal.signal(signal.SIGINT, signal.default_int_handler)
signal.signal(signal.SIGALRM, watch)
report = {"error": None, "chained": None, "caught": None}
signal.setitimer(signal.ITIMER_REAL, 0.01, 0.01)
try:
    result = datasets.generate_ground_equivalence_graph(contexts, options)
    report["returned"] = time.monotonic()
except KeyboardInterrupt as error:
    report.update(caught=time.monotonic(), error=type(error).__name__, chained=error.__context__ is not None or error.__cause__ is not None)
signal.setitimer(signal.ITIMER_REAL, 0)
report["runs"] = runs
print(json.dumps(report))
