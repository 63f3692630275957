import signal
import subprocess
import sys
import textwrap

import pytest


@pytest.fixture
def run_python():
    """Runs a script in a fresh interpreter, with `arguments` as its command line's, and returns
    its completed process."""

    def run(script, *arguments):
        return subprocess.run([sys.executable, "-c", textwrap.dedent(script), *map(str, arguments)], capture_output=True, text=True, timeout=120)

    return run


@pytest.fixture
def python_handles_ctrl_c():
    """Python's own Ctrl-C handler for the test's duration: a process (or an
    earlier caller) may have set SIGINT to be ignored, and then Ctrl-C reaches
    nothing at all."""
    previous = signal.signal(signal.SIGINT, signal.default_int_handler)
    yield
    signal.signal(signal.SIGINT, previous)
