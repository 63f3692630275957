"""The calls that run without the interpreter lock (the searches of both families, ground and lifted,
and the structural termination tests) seen from the process: the interpreter exits with the
script's own status while such a call still runs in a thread, such a call made by a signal handler
inside another one returns as it does alone, a signal handler runs early in a search whose
expansions are slow, `max_time` and a signal handler stop a search inside an expansion that tests
thousands of successors, and a search that exhausts memory on a thread that has raised no C++
exception before raises MemoryError and leaves the interpreter running. Each case is a fresh
interpreter (the scripts in `scripts/`), whose error output carries no sanitizer report."""

import json
import os
import subprocess
import sys
from pathlib import Path

import pytest
from sanitizers import SLOWDOWN, skip_where_the_allocator_ends_the_process

SCRIPTS = Path(__file__).resolve().parent / "scripts"
HELPERS = Path(__file__).resolve().parents[2] / "helpers"
ENTRIES = ["sketch-ground", "sketch-lifted", "program-ground", "program-lifted", "sketch_termination", "module_termination", "program_termination"]
# The status of each way to exit, as a thread that runs Python code gives it: Python's own.
WAYS = {"daemon": 0, "daemon-loop": 0, "ctrl-c-at-exit": 0, "ctrl-c-in-join": 3}


# The first line of a report of AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer.
SANITIZER_REPORTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error: ")


def run_script(name, *arguments):
    """The finished child process of a script; a sanitizer's report in its error output fails the test,
    whatever the status."""
    environment = dict(os.environ, PYTHONPATH=os.pathsep.join(filter(None, [str(HELPERS), os.environ.get("PYTHONPATH")])))
    result = subprocess.run([sys.executable, str(SCRIPTS / name), *arguments], capture_output=True, text=True, timeout=120, env=environment)
    assert not any(report in result.stderr for report in SANITIZER_REPORTS), result.stderr
    return result


@pytest.mark.parametrize("way", WAYS)
@pytest.mark.parametrize("entry", ENTRIES)
def test_the_interpreter_exits_with_its_own_status_beside_a_running_call(entry, way):
    """A negative status is a signal: SIGABRT from std::terminate when the interpreter ended the
    call's thread as it took the lock back. A thread still in a call at exit keeps what it holds
    until the process ends, which the binding runtime does not report as leaked."""
    result = run_script("exit_beside_a_call.py", entry, way)
    assert result.returncode == WAYS[way], result.stderr
    assert result.stdout.startswith("running at exit: True\n")
    assert "terminate called" not in result.stderr
    if way != "daemon-loop":
        assert "leaked" not in result.stderr


@pytest.mark.parametrize("inner", ["sketch", "program", "termination"])
@pytest.mark.parametrize("outer", ["sketch", "program", "termination"])
def test_a_call_made_by_a_signal_handler_inside_another_returns_as_it_does_alone(outer, inner):
    """A signal handler runs inside the running call's stop check, with the lock taken back; a call
    that it makes releases the lock and takes it back in turn. The interpreter aborted ("the GIL is
    released") when the outer call next took the lock back with no state to take it with."""
    result = run_script("call_in_a_signal_handler.py", outer, inner)
    assert result.returncode == 0, result.stderr
    report = json.loads(result.stdout)
    assert report["outer"] == report["outer alone"]
    assert report["inner"], "the handler never ran inside the outer call"
    assert set(report["inner"]) == {report["inner alone"]}


@pytest.mark.parametrize(("search", "size"), [("sketch-ground", 150), ("sketch-lifted", 150), ("program-ground", 70)])
def test_a_signal_handler_runs_early_in_a_search_whose_expansions_are_slow(search, size):
    """A timer's signal 50 ms into the search. Its handler ran only once the search had ended: the
    stop check was due only every 1,024 polls, and these searches poll once per expansion, which
    takes milliseconds here. The planning states met tell how far the search had come."""
    result = run_script("signal_during_a_slow_search.py", search, str(size))
    assert result.returncode == 0, result.stderr
    report = json.loads(result.stdout)
    assert report["status"] == "SUCCESS"
    [met] = report["in the handler"]
    assert met < report["at the end"] / 2, "the handler ran late in the search"


@pytest.mark.parametrize("how", ["max_time", "signal"])
@pytest.mark.parametrize("search", ["sketch-universal-ground", "sketch-existential-ground", "sketch-universal-lifted", "program-ground", "program-lifted"])
def test_limits_and_signal_handlers_stop_a_search_inside_one_long_expansion(search, how):
    """Gripper with 2,000 balls: the initial state's expansion tests the rules on 4,001 successors,
    which takes seconds. The clock and the interrupt hook were read only before each expansion, so
    that the search stopped, and the handler ran, only once that expansion had ended. Now a search
    stopped by max_time has met a part of the successors only, and the handler runs three times
    before any other state is expanded (the state count stays that of the first expansion). The
    bounds only guard against a return at the expansion's end."""
    result = run_script("limits_inside_one_expansion.py", search, how, "2000")
    assert result.returncode == 0, result.stderr
    report = json.loads(result.stdout)
    first_expansion = report["expanded initial state"]
    if how == "max_time":
        assert (report["status"], report["vertices"], report["open"]) == ("OUT_OF_TIME", 1, [0])
        assert report["late"] < 1 * SLOWDOWN
        if search.startswith("sketch"):
            assert report["expanded"] == 1 and report["registered"] < first_expansion
    else:
        assert report["counts"] == [first_expansion] * 3
        assert report["third run"] < 1.5 * SLOWDOWN


@skip_where_the_allocator_ends_the_process
@pytest.mark.parametrize("entry", ["search-ground", "search-lifted", "generation", "serialization", "reader-kr", "reader-pddl", "factory", "graph"])
def test_a_call_that_exhausts_memory_on_a_fresh_thread_raises_memory_error(entry):
    """Status 127 with "cannot allocate memory for thread-local data" was the loader ending the
    process: the thread's C++ exception state did not exist yet when the std::bad_alloc was thrown.
    Feature generation, serialization, the readers, the factories and graph building keep the
    interpreter lock; the searches release it."""
    result = run_script("memory_exhausted_in_a_call.py", entry, "64")
    assert result.returncode == 0, result.stderr
    assert result.stdout == "['MemoryError', 'SUCCESS']\n"
