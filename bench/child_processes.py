"""The child processes of the benchmarks, which never outlive them. Each child runs in a session of
its own, so that its process group holds what it starts in turn (Fast Downward's driver runs its
translator and its search as children of its own) and nothing of the benchmark's: whatever is left
in that group is ended when the child's call returns, raises, runs out of time or is left by a
signal. Ctrl-C (SIGINT) raises KeyboardInterrupt as ever, which leaves the call; SIGTERM (a
scheduler's, `timeout`'s) ends every child running and then exits with status 143, the status a
shell gives a process that SIGTERM ended, through the benchmark's cleanup (its temporary folders)."""

import contextlib
import os
import signal
import subprocess
import threading

# The process groups of the children running now, by their leaders' process ids.
running_groups = set()


def end_group(group):
    """Kills every process left in the process group `group`; an empty group is no fault. The
    group's number is not reused while a process of it lives, even once its leader is gone."""
    try:
        os.killpg(group, signal.SIGKILL)
    except ProcessLookupError:
        pass


def end_children_and_exit(signum, frame):
    for group in list(running_groups):
        end_group(group)
    raise SystemExit(128 + signum)


@contextlib.contextmanager
def started(command, **options):
    """A `subprocess.Popen` of `command` in a session of its own, with its output and error text on
    pipes, for a caller that talks to it while it runs. Every process left in the command's process
    group is ended when the block ends, however it ends, and the command is waited for.
    `options` are `subprocess.Popen`'s (`cwd`, `env`)."""
    if threading.current_thread() is threading.main_thread():
        signal.signal(signal.SIGTERM, end_children_and_exit)
    with subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, start_new_session=True, **options) as process:
        running_groups.add(process.pid)
        try:
            yield process
        finally:
            end_group(process.pid)
            running_groups.discard(process.pid)


def run(command, time_limit=None, check=False, **options):
    """Runs `command` in a session of its own with its output and error text captured: a
    `subprocess.CompletedProcess`, whose `returncode` is None when the command ran out of
    `time_limit` seconds. Every process left in the command's process group is ended before this
    returns or raises. With `check`, a code other than 0 raises `subprocess.CalledProcessError`.
    `options` are `subprocess.Popen`'s (`cwd`, `env`)."""
    with started(command, **options) as process:
        try:
            output, errors = process.communicate(timeout=time_limit)
            code = process.returncode
        except subprocess.TimeoutExpired:
            end_group(process.pid)
            output, errors = process.communicate()
            code = None
    if check and code != 0:
        raise subprocess.CalledProcessError(code, command, output, errors)
    return subprocess.CompletedProcess(command, code, output, errors)
