"""A signal handler that calls into the task context of the generation call it runs in:
`python handler_calls_into_the_context.py OUTER INNER`, OUTER a name of generation_calls.CALLS and
INNER what a timer's SIGALRM handler does at each run: `state graph` (a state graph of the same
context), `equivalence graph` (a GI equivalence graph of it), `sketch search` (a breadth-first
sketch search over a task context made of it), `states read` (the contents of its first states) or
`members replaced` (sets its state repository and successor generator to None, at the first run).
A run that comes while the handler runs already returns at once, and the timer stops after
MAX_RUNS runs, so that an inner call slower against the outer one (as in a sanitizer's build)
lengthens the run by no more than those. Every call is bounded by states,
not by time, so its result does not depend on how often the handler ran. Prints, as JSON, whether
the outer call gave what it gives alone, the inner call's result alone and at each run, and whether
a run came while the outer call was under way (the outer call's progress then was less than at its
end)."""

import json
import signal
import sys

from generation_calls import Call, summary
from vurevoz import datasets, kr

outer_name, inner_name = sys.argv[1], sys.argv[2]
outer = Call(outer_name)
kind = outer.kind


def inner_call(context):
    """The inner call on `context`, as a function that gives what it must agree on."""
    if inner_name == "state graph":
        options = datasets.StateGraphGenerationOptions()
        options.max_num_states = 50
        generate = getattr(datasets, f"generate_{kind}_state_graph_result")
        return lambda: summary_of_state_graph(generate(context, options))
    if inner_name == "equivalence graph":
        options = datasets.EquivalenceGraphGenerationOptions()
        options.policy_mode = datasets.EquivalencePolicyMode.GI
        options.state_graph_options.max_num_states = 3
        generate = getattr(datasets, f"generate_{kind}_equivalence_graph")
        return lambda: str(generate([context], options).graph)
    if inner_name == "sketch search":
        task_context = getattr(kr, f"{kind.capitalize()}TaskContext")(kr.DomainContext(outer.lifted_task.domain), context)
        sketch = kr.ps.base.dl.SketchFactory.create_empty(task_context.domain_context.base_repository)
        options = getattr(kr.ps.base, f"{kind.capitalize()}SketchSearchOptions")()
        options.universal = True
        options.max_num_states = 50
        find = getattr(kr.ps.base, f"find_{kind}_solution")
        return lambda: find(task_context, sketch, options).status.name
    if inner_name == "states read":
        states = context.state_repository
        return lambda: [sorted(states.get_registered_state(i).get_fluent_atoms()) for i in range(min(3, states.get_state_count()))]

    def replace():
        context.state_repository = None
        context.successor_generator = None

    return replace


def summary_of_state_graph(result):
    forward = result.graph.get_forward_graph()
    return [result.status.name, forward.get_num_vertices(), forward.get_num_edges()]


def run_outer(context, colors):
    """The outer call; an equivalence graph's colours go to `colors`."""
    if outer.is_equivalence:
        return outer.function([context], outer.options, colors)
    return outer(context)


def new_colors():
    return datasets.ColorRepositoryFactory().create(outer.search_task)


# The outer call with the handler comes first, while its task's actions are still to be made.
report = {}
context, colors = outer.fresh(), new_colors()
# The outer call's progress, which grows while it runs: the states registered, or while an
# equivalence graph's states are grouped, the colours made.
states = context.state_repository
progress = (lambda: colors.num_colors) if outer.is_equivalence else states.get_state_count
inner = inner_call(context)
runs = []
busy = False
MAX_RUNS = 8


def handler(signum, frame):
    global busy
    if busy:
        return
    busy = True
    runs.append(progress())
    report.setdefault("inner", []).append(inner())
    if inner_name == "members replaced" or len(runs) == MAX_RUNS:
        signal.setitimer(signal.ITIMER_REAL, 0)
    busy = False


signal.signal(signal.SIGALRM, handler)
signal.setitimer(signal.ITIMER_REAL, 0.02, 0.02)
result = run_outer(context, colors)
signal.setitimer(signal.ITIMER_REAL, 0)
report["during the call"] = bool(runs) and min(runs) < progress()
report["as alone"] = summary(outer, result) == summary(outer, run_outer(outer.fresh(), new_colors()))
if inner_name == "states read":
    report["inner alone"] = inner()
elif inner_name != "members replaced":
    report["inner alone"] = inner_call(outer.fresh())()
print(json.dumps(report))
