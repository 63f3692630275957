"""The benchmarks' child processes end with the benchmark. A script runs a child through
bench/child_processes.py; the child starts a child of its own (as Fast Downward's driver starts its
translator), writes both process ids and sleeps; the script is sent SIGTERM (as a scheduler or
`timeout` sends it) or SIGINT (as Ctrl-C). The translator had gone on for minutes, with gigabytes,
after a benchmark that SIGTERM ended: the driver ran in a session of its own, which no signal to
the benchmark reached."""

import os
import signal
import subprocess
import sys
import textwrap
import time
from pathlib import Path

import pytest

BENCH = Path(__file__).resolve().parents[2] / "bench"

# python -c BENCHMARK BENCH PID_FILE
BENCHMARK = textwrap.dedent(
    """
    import signal, sys
    # Ctrl-C raises KeyboardInterrupt even where SIGINT came ignored (as in a shell's background job).
    signal.signal(signal.SIGINT, signal.default_int_handler)
    sys.path.insert(0, sys.argv[1])
    from child_processes import run
    run([sys.executable, "-c", sys.argv[3], sys.argv[2]])
    """
)
# python -c CHILD PID_FILE
CHILD = (
    "import os, pathlib, subprocess, sys, time;"
    " sleeper = subprocess.Popen([sys.executable, '-c', 'import time; time.sleep(60)']);"
    " pathlib.Path(sys.argv[1]).write_text(f'{os.getpid()} {sleeper.pid}'); time.sleep(60)"
)


def running(pid):
    """Whether the process runs: it exists and is no zombie (which a container's first process may
    never reap)."""
    try:
        return Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[0] != "Z"
    except FileNotFoundError:
        return False


@pytest.mark.parametrize(("signum", "status"), [(signal.SIGTERM, 128 + signal.SIGTERM), (signal.SIGINT, -signal.SIGINT)], ids=["SIGTERM", "SIGINT"])
def test_a_benchmark_ended_by_a_signal_ends_its_children_and_theirs(tmp_path, signum, status):
    pid_file = tmp_path / "pids"
    benchmark = subprocess.Popen([sys.executable, "-c", BENCHMARK, str(BENCH), str(pid_file), CHILD], stderr=subprocess.PIPE, text=True)
    pids = []
    try:
        for _ in range(300):
            if pid_file.exists() and len(pid_file.read_text().split()) == 2:
                break
            time.sleep(0.05)
        pids = [int(pid) for pid in pid_file.read_text().split()]
        benchmark.send_signal(signum)
        assert benchmark.wait(timeout=30) == status, benchmark.stderr.read()
        deadline = time.monotonic() + 10
        while any(map(running, pids)) and time.monotonic() < deadline:
            time.sleep(0.05)
        assert not [pid for pid in pids if running(pid)]
    finally:
        benchmark.kill()
        benchmark.wait()
        for pid in pids:
            if running(pid):
                os.kill(pid, signal.SIGKILL)
