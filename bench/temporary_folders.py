"""The temporary folders of the benchmarks, which never outlive them. A folder is removed with all it
holds when its block ends, whether by a return, an exception, Ctrl-C (KeyboardInterrupt) or SIGTERM
(a scheduler's, `timeout`'s): while a folder is open, SIGTERM ends the benchmark's children and
exits with status 143 through this cleanup, as bench/child_processes.py does. Ctrl-C and SIGTERM
wait while the folder is made and while it is removed, so that neither leaves a folder half made
or half removed; they take effect as soon as that is done."""

import contextlib
import pathlib
import shutil
import signal
import tempfile
import threading

from child_processes import end_children_and_exit

# The signals that end a benchmark through its cleanup.
STOPPING = {signal.SIGINT, signal.SIGTERM}


@contextlib.contextmanager
def stopping_signals_held():
    """A block during which SIGINT and SIGTERM wait; one that came meanwhile takes effect when the
    block ends. Only the main thread runs Python's signal handlers, so only it holds them back."""
    if threading.current_thread() is not threading.main_thread():
        yield
        return
    held = signal.pthread_sigmask(signal.SIG_BLOCK, STOPPING)
    try:
        yield
    finally:
        signal.pthread_sigmask(signal.SIG_SETMASK, held)


@contextlib.contextmanager
def temporary_folder():
    """A new folder in the system's temporary directory (`TMPDIR`), as a `pathlib.Path`, removed
    with everything in it when the block ends, however it ends."""
    if threading.current_thread() is threading.main_thread():
        signal.signal(signal.SIGTERM, end_children_and_exit)
    folder = None
    try:
        with stopping_signals_held():
            folder = pathlib.Path(tempfile.mkdtemp(prefix="vurevoz-bench-"))
        yield folder
    finally:
        if folder is not None:
            with stopping_signals_held():
                shutil.rmtree(folder, ignore_errors=True)
