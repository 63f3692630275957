"""Signals during state-space and equivalence-graph generation and the annotation of state graphs,
which hold the interpreter lock: the calls run Python's signal handlers as they go, so that Ctrl-C
and a handler's exception end them early and pass on unchanged; after such an end the same call
gives what a fresh context gives; and a handler that calls into the same context meanwhile leaves
both calls' results as they are alone. Each case runs in a fresh interpreter (the scripts in
`scripts/`) with a timeout."""

import json
import os
import signal
import subprocess
import sys
import time
from pathlib import Path

import pytest
from sanitizers import SLOWDOWN

SCRIPTS = Path(__file__).resolve().parent / "scripts"
HELPERS = Path(__file__).resolve().parents[1] / "helpers"
# The seconds from the signal to the caller that no call may exceed; a call that ran on to its
# end took over a second more on the calls below (and SLOWDOWN times as long under a sanitizer).
LATE = 1.0 * SLOWDOWN


def start_script(name, *arguments):
    environment = dict(os.environ, PYTHONPATH=os.pathsep.join(filter(None, [str(SCRIPTS), str(HELPERS), os.environ.get("PYTHONPATH")])))
    return subprocess.Popen([sys.executable, str(SCRIPTS / name), *arguments], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=environment)


def finish(child):
    """The child's output and error output once it has ended; a child still running 240 s later
    is killed, and the test fails on the timeout."""
    try:
        return child.communicate(timeout=240)
    finally:
        child.kill()


def interrupt(call, signal_name, *arguments, after=0.2):
    """Runs interrupted_generation.py, sends its call the signal `after` seconds after it starts;
    the report and the seconds from the signal to the caller."""
    child = start_script("interrupted_generation.py", call, signal_name, *arguments)
    try:
        assert child.stdout.readline() == "ready\n", child.stderr.read()
        time.sleep(after)
        sent = time.monotonic()
        child.send_signal(getattr(signal, signal_name))
        out, err = child.communicate(timeout=240)
    finally:
        child.kill()
    assert child.returncode == 0, err
    report = json.loads(out)
    assert report["caught"] is not None, "the call ran to its end"
    return report, report["caught"] - sent


@pytest.mark.parametrize("call", ["state space, ground", "state space, lifted", "equivalence graph, GI", "annotation"])
def test_ctrl_c_ends_a_generation_while_it_runs(call):
    """KeyboardInterrupt came only once the call had ended, seconds later: the calls ran no signal
    handler. The equivalence graph's call spends its time grouping the states, the annotation of a
    state graph of 868,352 states mostly testing them for the goal."""
    report, late = interrupt(call, "SIGINT")
    assert (report["error"], report["chained"]) == ("KeyboardInterrupt", False)
    assert late < LATE


@pytest.mark.parametrize("call", ["state space, ground, wide", "state space, lifted, wide", "equivalence graph, GI, small"])
def test_after_a_handler_ended_a_generation_the_same_call_gives_what_a_fresh_context_gives(call):
    """The handler's exception stops the call inside an expansion or the grouping; the states
    registered by then stay in the context's repository, and the call made again on it gives the
    graph, status and state numbers of a fresh context. These calls end 0.2 to 0.6 s after they
    start, a wide one's expansions taking about 0.03 s each, so the signal comes 0.05 s in."""
    report, late = interrupt(call, "SIGALRM", "again", after=0.05)
    assert (report["error"], report["chained"]) == ("LookupError", False)
    assert late < LATE
    assert report["again"]


INNER_CALLS = ["state graph", "equivalence graph", "sketch search", "states read", "members replaced"]
# Every handler in a lifted expansion and in the grouping; in a ground one, those that expand the
# outer call's states (which ground expansions compute a state ahead).
HANDLERS = [
    *(("state space, lifted, wide", inner) for inner in INNER_CALLS),
    *(("equivalence graph, GI, small", inner) for inner in INNER_CALLS),
    ("state space, ground, wide", "state graph"),
    ("state space, ground, wide", "sketch search"),
]


@pytest.mark.parametrize(("outer", "inner"), HANDLERS)
def test_a_handler_that_calls_into_the_same_context_leaves_both_calls_as_they_are_alone(outer, inner):
    """The handler runs where the outer call holds no lock of the state repository and no
    reference into a table that the handler could change (inside an expansion, between the parts
    of it, or between the states grouped into classes), and the outer call holds its own handles
    to the context's components: a handler that expands the same states, groups them, searches
    them, reads them or empties the context neither blocks, nor crashes, nor changes what either
    call gives."""
    child = start_script("handler_calls_into_the_context.py", outer, inner)
    out, err = finish(child)
    assert child.returncode == 0, err
    report = json.loads(out)
    assert report["during the call"], "the handler never ran inside the outer call"
    assert report["as alone"]
    if inner == "states read":
        # The states registered by then, the first one at least, read as they read after the call.
        assert report["inner"] and all(result and result == report["inner alone"][: len(result)] for result in report["inner"])
    elif inner != "members replaced":
        assert report["inner"] and all(result == report["inner alone"] for result in report["inner"])


def test_ctrl_c_in_the_last_step_of_an_equivalence_graph_ends_it():
    """The last step, which builds the graph of the classes from millions of state graph edges, runs
    the handlers as well: SIGINT sent while a handler runs there ends the call with
    KeyboardInterrupt alone, the graph begun dropped."""
    child = start_script("equivalence_graph_last_step.py", "interrupt")
    try:
        assert child.stdout.readline() == "last step\n", child.stderr.read()
        sent = time.monotonic()
        child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=240)
    finally:
        child.kill()
    assert child.returncode == 0, err
    report = json.loads(out)
    assert (report["error"], report["chained"]) == ("KeyboardInterrupt", False)
    assert report["caught"] - sent < LATE


def test_the_last_step_of_an_equivalence_graph_runs_the_handlers_throughout():
    """From the last handler run in the state graphs to the call's return, no stretch went without a
    run for LATE or more: SIGINT at any moment of the last step reaches the caller in time. The
    graph of the classes was once frozen from a builder in one pass of seconds."""
    child = start_script("equivalence_graph_last_step.py", "watch")
    out, err = finish(child)
    assert child.returncode == 0, err
    report = json.loads(out)
    assert report["error"] is None
    runs = report["runs"]
    in_state_graphs = [at for at, in_last_step in runs if not in_last_step]
    assert in_state_graphs, "no handler ran while the state graphs were made"
    times = [max(in_state_graphs), *(at for at, in_last_step in runs if in_last_step and at <= report["returned"]), report["returned"]]
    assert max(later - earlier for earlier, later in zip(times, times[1:])) < LATE
