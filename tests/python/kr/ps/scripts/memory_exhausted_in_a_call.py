"""A sketch search that exhausts the address space on a thread that has raised no C++ exception
before: `python memory_exhausted_in_a_call.py KIND HEADROOM_MIB`, KIND `ground` or `lifted`. The
address space is limited to what the process holds once the task is read, plus HEADROOM_MIB. The
search's MemoryError is caught on its thread; then the limit is lifted and the main thread runs a
short search of its own. Prints the outcome of both."""

import resource
import sys
import threading
from datetime import timedelta

from search_helpers import gripper_problem, planning_task, task_context
from vurevoz import kr

kind, headroom = sys.argv[1], int(sys.argv[2])
P = kr.ps.base
context = task_context(kind, planning_task(problem_text=gripper_problem(40)))
sketch = P.dl.SketchFactory.create_empty(context.domain_context.base_repository)
search = getattr(P, f"find_{kind}_solution")


def options(**values):
    made = getattr(P, f"{kind.capitalize()}SketchSearchOptions")()
    made.max_time = timedelta(seconds=60)
    for name, value in values.items():
        setattr(made, name, value)
    return made


unbounded = options(universal=True)
outcome = []


def exhaust():
    try:
        outcome.append(search(context, sketch, unbounded).status)
    except MemoryError:
        outcome.append("MemoryError")


with open("/proc/self/statm") as statm:
    held = int(statm.read().split()[0]) * resource.getpagesize()
soft, hard = resource.getrlimit(resource.RLIMIT_AS)
limit = held + headroom * 2**20
resource.setrlimit(resource.RLIMIT_AS, (limit if hard == resource.RLIM_INFINITY else min(limit, hard), hard))
worker = threading.Thread(target=exhaust)
worker.start()
worker.join()
resource.setrlimit(resource.RLIMIT_AS, (soft, hard))
fresh = task_context(kind, planning_task())
outcome.append(search(fresh, P.dl.SketchFactory.create_empty(fresh.domain_context.base_repository), options()).status.name)
print(outcome)
