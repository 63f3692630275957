"""A search stopped inside its first expansion, which tests the rules on each of thousands of
successors: `python limits_inside_one_expansion.py SEARCH HOW BALLS`, over gripper with BALLS balls,
whose initial state has 2 * BALLS + 1 successors, each tested with a feature that counts the balls
away from their goal room. SEARCH is `sketch-universal-ground`, `sketch-existential-ground`,
`sketch-universal-lifted`, `program-ground` or `program-lifted`: a sketch whose one rule asks for a
ball delivered (no successor of the initial state delivers one), or a module program whose one rule
takes any transition while a ball is away. HOW is `max_time` (a limit of 0.3 s) or `signal` (a
SIGALRM timer every 10 ms from the call's start, whose handler notes the planning states met at each
run, and at its third disarms the timer and raises). Prints, as JSON, the state count after the
initial state's expansion (the initial state and its successors) and what tells when and where the
search stopped: for `max_time` the seconds from the limit to the call's return, the status, the
proof graph's vertices and the open states, and for a sketch search its breadth-first expansions
and states met; for `signal` the seconds from the call's start to the handler's third run and the
state counts of its runs inside the call."""

import json
import signal
import sys
import time
from datetime import timedelta

from search_helpers import gripper_problem, planning_task, task_context
from vurevoz import kr

search, how, balls = sys.argv[1], sys.argv[2], int(sys.argv[3])
family, *variant, kind = search.split("-")
MAX_TIME = 0.3
AWAY = '(n_count (c_and (c_some (r_atomic_goal "at" true) (c_top)) (c_not (c_same_as (r_atomic_state "at") (r_atomic_goal "at" true)))))'
SKETCH = (
    f"(:sketch (:features (:numerical (:symbol away) (:expression {AWAY})))"
    " (:rules (:rule (:symbol deliver) (:expression (:conditions (greater_zero away)) (:effects (decreases away))))))"
)
PROGRAM = (
    "(:program (:entry walk) (:module (:symbol walk) (:arguments) (:registers) (:entry m0) (:memory m0)"
    f" (:features (:numerical (:symbol away) (:expression {AWAY})))"
    " (:rules (:rule (:symbol step) (:expression (:source-memory m0) (:target-memory m0) (:sketch (:conditions (greater_zero away)) (:effects)))))))"
)

lifted_task = planning_task(problem_text=gripper_problem(balls))
context = task_context(kind, lifted_task)
if family == "sketch":
    families = kr.ps.base
    policy = families.dl.parse_sketch(SKETCH, lifted_task.domain, context.domain_context.base_repository)
    options = getattr(families, f"{kind.capitalize()}SketchSearchOptions")()
    options.universal = variant == ["universal"]
else:
    families = kr.ps.ext
    policy = families.dl.parse_module_program(PROGRAM, lifted_task.domain, context.domain_context.ext_repository)
    options = getattr(families, f"{kind.capitalize()}ModuleProgramSearchOptions")()
find = getattr(families, f"find_{kind}_solution")
states = context.search_context.state_repository
report = {"expanded initial state": 2 * balls + 2}


class Stop(Exception):
    pass


if how == "max_time":
    options.max_time = timedelta(seconds=MAX_TIME)
    started = time.perf_counter()
    results = find(context, policy, options)
    report["late"] = time.perf_counter() - started - MAX_TIME
    report.update(status=results.status.name, vertices=results.graph.get_num_vertices(), open=list(results.open_states))
    if family == "sketch":
        import _ps_probe

        statistics = _ps_probe.search_statistics(results)
        report.update(expanded=statistics["expanded"], registered=statistics["registered"])
else:
    runs = []

    def handler(signum, frame):
        # The third run disarms the timer and raises, which ends the call; a signal that came
        # before the timer was disarmed may still be handled after the call: it is not counted.
        if len(runs) == 3:
            return
        runs.append((time.perf_counter(), states.get_state_count()))
        if len(runs) == 3:
            signal.setitimer(signal.ITIMER_REAL, 0)
            raise Stop

    signal.signal(signal.SIGALRM, handler)
    started = time.perf_counter()
    signal.setitimer(signal.ITIMER_REAL, 0.01, 0.01)
    try:
        find(context, policy, options)
    except Stop:
        # What a loaded machine may take before the next statement: several of the timer's periods,
        # in which a timer still armed would run the handler again.
        time.sleep(0.05)
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
    report["third run"] = runs[-1][0] - started
    report["counts"] = [count for _, count in runs]
print(json.dumps(report))
