"""A call that runs without the interpreter lock, made by a Python signal handler while another
one runs on the main thread: `python call_in_a_signal_handler.py OUTER INNER`, each `sketch` (a
sketch search), `program` (a module-program search) or `termination` (a structural termination
test). A running call runs the signal handlers in its stop check; here a timer's handler makes the
inner call, on a small task, while the outer call runs on a larger one. Every call is bounded by
its size, not by time, so its result does not depend on how often the handler ran. Prints, as
JSON, the outer call's result alone and with the handler beside it, and the inner call's result
alone and in each of the handler's calls."""

import json
import signal
import sys

from lockless_calls import LOOPING, flipping_texts
from search_helpers import gripper_problem, planning_task, task_context
from vurevoz import kr

outer, inner = sys.argv[1], sys.argv[2]
P, X = kr.ps.base, kr.ps.ext
# Sizes at which each outer call runs for about half a second here.
LARGE = {"sketch": gripper_problem(12), "program": gripper_problem(10), "termination": None}
FLIPPING_SKETCH, _ = flipping_texts(18, 8)


def make_call(family, large):
    """The call of `family` over a task context of its own, as a function that returns its status."""
    lifted_task = planning_task(problem_text=LARGE[family] if large else None)
    context = task_context("ground", lifted_task)
    repositories = context.domain_context
    if family == "sketch":
        options = P.GroundSketchSearchOptions()
        options.universal = True
        sketch = P.dl.SketchFactory.create_empty(repositories.base_repository)
        return lambda: P.find_ground_solution(context, sketch, options).status.name
    if family == "program":
        options = X.GroundModuleProgramSearchOptions()
        options.max_num_states = 100000 if large else 50
        program = X.dl.parse_module_program(LOOPING, lifted_task.domain, repositories.ext_repository)
        return lambda: X.find_ground_solution(context, program, options).status.name
    sketch = P.dl.parse_sketch(FLIPPING_SKETCH if large else "(:sketch (:features) (:rules))", lifted_task.domain, repositories.base_repository)
    return lambda: P.dl.structural_termination(sketch, max_features=18).status.name


outer_call, inner_call = make_call(outer, large=True), make_call(inner, large=False)
report = {"outer alone": outer_call(), "inner alone": inner_call(), "inner": []}
signal.signal(signal.SIGALRM, lambda signum, frame: report["inner"].append(inner_call()))
signal.setitimer(signal.ITIMER_REAL, 0.05, 0.05)
report["outer"] = outer_call()
signal.setitimer(signal.ITIMER_REAL, 0)
print(json.dumps(report))
