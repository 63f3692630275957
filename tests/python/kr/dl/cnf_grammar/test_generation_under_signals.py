"""Feature generation holds the interpreter lock and runs Python's signal handlers while it runs, at
most every 100 ms: Ctrl-C and a handler's exception end it within a fraction of a second (it ran on
until it ended, or until memory ran out), an interrupted call leaves nothing that changes the same
call made again, and a handler may call into the generation's own grammar and repositories. Each
case runs in a fresh interpreter (scripts/generation_under_signals.py) with a timeout, which a hang
turns into a failure; the lateness bounds only guard against a call that runs on to its end."""

import json
import os
import signal
import subprocess
import sys
import time
from pathlib import Path

import pytest
from sanitizers import SLOWDOWN

SCRIPT = Path(__file__).resolve().parent / "scripts" / "generation_under_signals.py"
HELPERS = Path(__file__).resolve().parents[3] / "helpers"
SANITIZER_REPORTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error: ")
IN_USE = ["RuntimeError", "The repository is in use by a running search, termination test or feature generation."]
LATE = 1.5 * SLOWDOWN


def child(*arguments, **options):
    environment = dict(os.environ, PYTHONPATH=os.pathsep.join(filter(None, [str(HELPERS), os.environ.get("PYTHONPATH")])))
    return subprocess.Popen([sys.executable, str(SCRIPT), *arguments], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=environment, **options)


def report_of(process, timeout=120):
    """The child's JSON report once it has ended; a sanitizer's report in its error output, a
    failure or a hang fails the test."""
    try:
        out, err = process.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.communicate()
        pytest.fail(f"still running {timeout} s later")
    assert process.returncode == 0 and not any(report in err for report in SANITIZER_REPORTS), err
    return json.loads(out)


def run_script(*arguments):
    return report_of(child(*arguments))


def late_after_ctrl_c(kind):
    """Seconds from SIGINT to the caller's KeyboardInterrupt, sent 0.5 s into an unbounded call."""
    process = child("ctrl-c", kind)
    assert process.stdout.readline() == "ready\n", process.stderr.read()
    time.sleep(0.5)
    sent = time.monotonic()
    process.send_signal(signal.SIGINT)
    report = report_of(process, timeout=60)
    assert "returned" not in report
    return report, report["caught"] - sent


@pytest.mark.parametrize("kind", ["ground", "lifted"])
@pytest.mark.parametrize("how", ["ctrl-c", "a handler's exception"])
def test_a_signal_ends_a_generation_that_would_run_until_memory_runs_out(how, kind):
    """The exception reaches the caller as it was raised, with no context or cause."""
    if how == "ctrl-c":
        report, late = late_after_ctrl_c(kind)
    else:
        report = run_script("raises", kind)
        late = report["late"]
        assert report["args"] == ["from the handler", signal.SIGALRM]
    assert late < LATE
    assert (report["context"], report["cause"]) == ("None", "None")


@pytest.mark.parametrize("kind", ["ground", "lifted"])
def test_the_same_call_after_interrupted_ones_returns_what_a_fresh_call_does(kind):
    """Calls ended by a handler's exception at several points intern records into the output and
    denotation repositories; the call made again with them keeps what a call with fresh ones
    keeps, in the same order, with the same counts."""
    report = run_script("rerun", kind)
    assert report["interrupted"] >= 1
    assert report["rerun"] == report["fresh"]
    assert report["fresh"]["status"] == "COMPLETED" and len(report["fresh"]["features"]) > 100


@pytest.mark.parametrize(
    "action",
    [
        "same generation, fewer states",
        "another grammar",
        "translation into the grammar's repository",
        "evaluation",
        "read",
        "output repository cleared",
        "grammar's repository cleared",
    ],
)
def test_a_handler_may_call_into_the_generations_grammar_and_repositories(action):
    """Each call that the handler makes returns what it returns alone (a generation into the same
    output and denotation repositories, an evaluation into that denotation repository), or, for
    a clear that would hand the running generation's indices to other records, raises the
    searches' "in use" error; the outer generation keeps what it keeps alone."""
    report = run_script("reentrant", "ground", action)
    expected = IN_USE if action.endswith("cleared") else report["action alone"]
    assert report["notes"] == [expected, expected]
    assert report["beside the handler"] == report["alone"]


def test_a_search_that_a_handler_lets_start_on_the_denotation_repository_ends_the_generation():
    """A handler that waits lets other threads run: here one starts a module-program search that
    interns into the task context's denotation repository, with which the generation evaluates.
    The generation raises the searches' error rather than intern beside the search."""
    report = run_script("search-meanwhile", "ground")
    assert report == {"raised": ["RuntimeError", "The task context is in use by a running search."]}
