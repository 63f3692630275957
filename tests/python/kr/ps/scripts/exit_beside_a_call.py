"""A call that runs without the interpreter lock, in a thread that is still in it when the
interpreter exits: `python exit_beside_a_call.py ENTRY WAY`. ENTRY is the call: `sketch-ground`,
`sketch-lifted`, `program-ground`, `program-lifted` (the searches of kr.ps.base and kr.ps.ext) or
`sketch_termination`, `module_termination`, `program_termination` (the structural termination
tests). WAY is how the interpreter comes to exit beside it:
- `daemon`: the script ends while a daemon thread runs the call;
- `daemon-loop`: the script ends while a daemon thread makes short calls one after another;
- `ctrl-c-at-exit`: the script ends, and Ctrl-C interrupts the interpreter's wait for the thread;
- `ctrl-c-in-join`: Ctrl-C interrupts the main thread's join() of the thread (which counts the
  thread as stopped), and the script exits with status 3.
It prints whether the thread was still running when the main thread was done with it."""

import signal
import sys
import threading
import time
from datetime import timedelta

from lockless_calls import LOOPING, flipping_texts
from search_helpers import gripper_problem, planning_task, task_context
from vurevoz import kr

entry, way = sys.argv[1], sys.argv[2]
# Ctrl-C raises KeyboardInterrupt even where the script starts with SIGINT ignored (as a shell's
# background job does).
signal.signal(signal.SIGINT, signal.default_int_handler)
P, X = kr.ps.base, kr.ps.ext
kind = "lifted" if entry.endswith("lifted") else "ground"
lifted_task = planning_task(problem_text=gripper_problem(14))
domain = lifted_task.domain
context = task_context(kind, lifted_task)
repositories = context.domain_context

SKETCH, MODULE = flipping_texts(20, 8)


def options(family, short):
    made = getattr(family, f"{kind.capitalize()}{'SketchSearch' if family is P else 'ModuleProgramSearch'}Options")()
    if short:
        made.max_num_states = 50
    else:
        made.max_time = timedelta(seconds=20)
    if family is P:
        made.universal = True
    return made


def call(short=False):
    family = entry.split("-")[0]
    if family == "sketch":
        search = getattr(P, f"find_{kind}_solution")
        search(context, P.dl.SketchFactory.create_empty(repositories.base_repository), options(P, short))
    elif family == "program":
        search = getattr(X, f"find_{kind}_solution")
        search(context, X.dl.parse_module_program(LOOPING, domain, repositories.ext_repository), options(X, short))
    elif family == "sketch_termination":
        P.dl.structural_termination(P.dl.parse_sketch(SKETCH, domain, repositories.base_repository), max_features=1 if short else 20)
    elif family == "module_termination":
        X.dl.structural_termination(X.dl.parse_module(MODULE, domain, repositories.ext_repository), max_features=1 if short else 20)
    else:
        program = X.dl.parse_module_program(f"(:program (:entry m) {MODULE})", domain, repositories.ext_repository)
        X.dl.structural_termination(program, max_features=1 if short else 20)


started = threading.Event()


def work():
    started.set()
    if way == "daemon-loop":
        while True:
            call(short=True)
    call()


def interrupt_main():
    """Ctrl-C as the terminal sends it: SIGINT to the main thread, which interrupts its wait."""
    signal.pthread_kill(threading.main_thread().ident, signal.SIGINT)


worker = threading.Thread(target=work, daemon=way.startswith("daemon"))
worker.start()
started.wait()
time.sleep(0.3)
print("running at exit:", worker.is_alive(), flush=True)
if way.startswith("ctrl-c"):
    threading.Timer(0.3, interrupt_main).start()
if way == "ctrl-c-in-join":
    try:
        worker.join()
    except KeyboardInterrupt:
        sys.exit(3)
