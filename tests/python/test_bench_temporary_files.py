"""The benchmarks leave no files behind: the temporary folders they write their tasks into for
peers that read files are removed when the run ends, whether it returns, raises, or is stopped by
Ctrl-C (SIGINT) or SIGTERM (a scheduler's, `timeout`'s). Each run gets a temporary directory of its
own (TMPDIR), which must be empty afterwards."""

import os
import signal
import subprocess
import sys
from pathlib import Path

import pytest

BENCH = Path(__file__).resolve().parents[2] / "bench"

# python -c HOLDER BENCH ENDING: writes a file into a temporary folder, prints the folder and waits
# for a line, then raises (ENDING "raise") or waits for a signal.
HOLDER = """
import signal, sys, time
# Ctrl-C raises KeyboardInterrupt even where SIGINT came ignored (as in a shell's background job).
signal.signal(signal.SIGINT, signal.default_int_handler)
sys.path.insert(0, sys.argv[1])
from temporary_folders import temporary_folder
with temporary_folder() as folder:
    (folder / "task.pddl").write_text("(define (problem p))")
    print(folder, flush=True)
    sys.stdin.readline()
    if sys.argv[2] == "raise":
        raise RuntimeError("the benchmark failed")
    time.sleep(60)
"""


@pytest.fixture
def temporary(tmp_path):
    """An empty folder to serve as the run's TMPDIR."""
    folder = tmp_path / "tmp"
    folder.mkdir()
    return folder


@pytest.mark.parametrize(
    ("ending", "status"),
    [("raise", 1), (signal.SIGINT, -signal.SIGINT), (signal.SIGTERM, 128 + signal.SIGTERM)],
    ids=["exception", "SIGINT", "SIGTERM"],
)
def test_a_temporary_folder_is_removed_however_the_run_ends(temporary, ending, status):
    arguments = [sys.executable, "-c", HOLDER, str(BENCH), str(ending)]
    environment = {**os.environ, "TMPDIR": str(temporary)}
    process = subprocess.Popen(arguments, env=environment, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        folder = Path(process.stdout.readline().strip())
        assert folder.parent == temporary and (folder / "task.pddl").is_file()
        if ending == "raise":
            process.stdin.write("\n")
            process.stdin.flush()
        else:
            process.send_signal(ending)
        assert process.wait(timeout=30) == status, process.stderr.read()
    finally:
        process.kill()
        process.wait()
    assert list(temporary.iterdir()) == []


def test_a_benchmark_that_writes_its_tasks_to_files_leaves_none(temporary):
    """bench/successors.py writes its generated tasks beside copies of their domains for pyperplan,
    which reads files, whether pyperplan is installed or not."""
    result = subprocess.run(
        [sys.executable, str(BENCH / "successors.py")], env={**os.environ, "TMPDIR": str(temporary)}, capture_output=True, text=True, timeout=300
    )
    assert result.returncode == 0, result.stderr
    assert "gripper-8.pddl" in result.stdout
    assert list(temporary.iterdir()) == []
