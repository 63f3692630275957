"""How late the sketch and module-program searches stop after `max_time` and after a signal on
tasks whose states have thousands of successors: gripper with --balls balls, where each state has
2 * balls + 1 successors and one expansion tests the rules on each of them (seconds at 4,000 balls).

The searches: the sketch search under the gripper reference sketch (universal and existential,
ground and lifted, `kr.ps.base.find_ground_solution` and `find_lifted_solution`) and the
module-program search of a program whose one rule takes any transition while a ball is away from
its goal room (`kr.ps.ext.find_ground_solution`, `find_lifted_solution`). Each runs three times per
round, each time on a fresh task context: once with `max_time` (--max-time), and twice without a
limit but with a signal --signal-at seconds after the call's start, once SIGALRM from a timer, whose
handler raises, and once SIGINT from another thread, as Ctrl-C sends it.

Columns: the states' successors, the status at `max_time`, the seconds from `max_time` to the
call's return, the seconds from SIGALRM to its handler's run and from the handler's run to the
exception reaching the caller (the search frees its tables first), and the seconds from SIGINT to
the KeyboardInterrupt reaching the caller; the worst of --rounds, to the tenth of a millisecond. A
search checks its limits at each successor tested, and reads its clock at each check where they come
slowly, as here (at every 16th where 16 come within a millisecond); the checks that read it call the
signal handlers at most every 100 ms: a signal waits up to that long, so the default --signal-at
falls between two of them. Run:
    python bench/search_lateness.py [--balls N ...] [--searches NAME ...] [--max-time S] [--signal-at S] [--rounds N]
"""

import os
import pathlib
import signal
import threading
import time
from datetime import timedelta

import duvur
from command_line import benchmark_parser, positive_seconds, seconds_from_start, whole_number
from generated_tasks import gripper_problem
from search_rows import cell, task_context
from vurevoz._vurevoz import kr

ROOT = pathlib.Path(__file__).resolve().parent.parent
GRIPPER = ROOT / "tests" / "python" / "pddl" / "gripper" / "domain.pddl"
P = kr.ps.base
X = kr.ps.ext
AWAY = '(n_count (c_and (c_some (r_atomic_goal "at" true) (c_top)) (c_not (c_same_as (r_atomic_state "at") (r_atomic_goal "at" true)))))'
PROGRAM = (
    "(:program (:entry walk) (:module (:symbol walk) (:arguments) (:registers) (:entry m0) (:memory m0)"
    f" (:features (:numerical (:symbol away) (:expression {AWAY})))"
    " (:rules (:rule (:symbol step) (:expression (:source-memory m0) (:target-memory m0) (:sketch (:conditions (greater_zero away)) (:effects)))))))"
)
# name: (family, universal, kind)
SEARCHES = {
    "universal": ("sketch", True, "ground"),
    "existential": ("sketch", False, "ground"),
    "universal-lifted": ("sketch", True, "lifted"),
    "existential-lifted": ("sketch", False, "lifted"),
    "program": ("program", False, "ground"),
    "program-lifted": ("program", False, "lifted"),
}


class Stop(Exception):
    """Raised by the timer's handler."""


def search_call(lifted_task, name):
    """A call that runs the search `name` on a fresh task context, and its options."""
    family, universal, kind = SEARCHES[name]
    context = task_context(lifted_task, kind)
    if family == "sketch":
        policy = P.dl.SketchFactory.create_gripper_ferolt_et_al_aaai2021(lifted_task.domain, context.domain_context.base_repository)
        find, options = getattr(P, f"find_{kind}_solution"), getattr(P, f"{kind.capitalize()}SketchSearchOptions")()
    else:
        policy = X.dl.parse_module_program(PROGRAM, lifted_task.domain, context.domain_context.ext_repository)
        find, options = getattr(X, f"find_{kind}_solution"), getattr(X, f"{kind.capitalize()}ModuleProgramSearchOptions")()
    options.universal = universal
    return (lambda: find(context, policy, options)), options


def after_max_time(lifted_task, name, max_time):
    """(status, seconds from max_time to the return)."""
    call, options = search_call(lifted_task, name)
    options.max_time = timedelta(seconds=max_time)
    started = time.perf_counter()
    status = call().status.name
    return status, time.perf_counter() - started - max_time


def after_a_signal(lifted_task, name, signal_at):
    """(seconds from the signal to its handler, seconds from the handler to the caller), or None
    for a search that ended before its signal."""
    call, _ = search_call(lifted_task, name)
    ran = []

    def handler(signum, frame):
        ran.append(time.perf_counter())
        raise Stop

    previous = signal.signal(signal.SIGALRM, handler)
    started = time.perf_counter()
    signal.setitimer(signal.ITIMER_REAL, signal_at)
    try:
        call()
    except Stop:
        caught = time.perf_counter()
    else:
        return None
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, previous)
    return ran[0] - started - signal_at, caught - ran[0]


def after_ctrl_c(lifted_task, name, signal_at):
    """Seconds from SIGINT to the KeyboardInterrupt reaching the caller, or None for a search that
    ended before its signal."""
    call, _ = search_call(lifted_task, name)
    sent = []

    def interrupt():
        sent.append(time.perf_counter())
        os.kill(os.getpid(), signal.SIGINT)

    # A shell starts a background job with SIGINT ignored: Python's own handler raises.
    previous = signal.signal(signal.SIGINT, signal.default_int_handler)
    timer = threading.Timer(signal_at, interrupt)
    timer.start()
    try:
        call()
    except KeyboardInterrupt:
        return time.perf_counter() - sent[0]
    finally:
        timer.cancel()
        timer.join()
        signal.signal(signal.SIGINT, previous)
    return None


def worst(values):
    values = [value for value in values if value is not None]
    return max(values) if values else None


def main():
    parser = benchmark_parser(__doc__)
    parser.add_argument("--balls", nargs="*", type=whole_number(1), default=[1000, 2000, 4000])
    parser.add_argument("--searches", nargs="*", choices=list(SEARCHES), default=list(SEARCHES))
    parser.add_argument("--max-time", type=positive_seconds, default=0.5, help="seconds (default 0.5)")
    parser.add_argument("--signal-at", type=seconds_from_start, default=0.55, help="seconds after the call's start (default 0.55)")
    parser.add_argument("--rounds", type=whole_number(1), default=1)
    arguments = parser.parse_args()
    domain = duvur.PlanningDomain.from_file(str(GRIPPER))
    header = ["task", "search", "successors", "status", "late s", "handler s", "caller s", "Ctrl-C s"]
    widths = [14, 19, 11, 13, 9, 10, 9, 9]
    print(
        f"late s: from max_time ({arguments.max_time} s) to the return; handler s: from SIGALRM ({arguments.signal_at} s) to its handler; "
        "caller s: from the handler to the caller; Ctrl-C s: from SIGINT to the caller; the worst of the rounds"
    )
    print(" ".join(h.rjust(w) for h, w in zip(header, widths)), flush=True)
    for balls in arguments.balls:
        lifted_task = duvur.LiftedPlanningTask.from_text(domain, gripper_problem(balls))
        for name in arguments.searches:
            timed = [after_max_time(lifted_task, name, arguments.max_time) for _ in range(arguments.rounds)]
            signalled = [after_a_signal(lifted_task, name, arguments.signal_at) for _ in range(arguments.rounds)]
            interrupted = [after_ctrl_c(lifted_task, name, arguments.signal_at) for _ in range(arguments.rounds)]
            values = [
                f"gripper-{balls}",
                name,
                2 * balls + 1,
                "/".join(sorted({status for status, _ in timed})),
                worst(late for _, late in timed),
                worst(run and run[0] for run in signalled),
                worst(run and run[1] for run in signalled),
                worst(interrupted),
            ]
            print(" ".join(cell(v, w, digits=4) for v, w in zip(values, widths)), flush=True)


if __name__ == "__main__":
    main()
