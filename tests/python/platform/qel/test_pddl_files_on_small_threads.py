"""The file readers read on a thread of the smallest stack Python allows (32 KiB) what from_text
reads there: from a regular file, a pipe, a FIFO and /dev/stdin fed by a pipe, of a text larger
than what a pipe holds at once. Each case runs in a child process, since a read that ran past the
thread's stack would end the process."""

import subprocess
import sys

import pytest
from planning_helpers import PDDL
from sanitizers import skip_where_the_margin_exceeds_the_smallest_thread

DOMAIN = PDDL / "gripper" / "domain.pddl"
PROBLEM = PDDL / "gripper" / "p1.pddl"

# The child: reads the domain, or the problem of the gripper domain, from `source` with from_file
# and its text with from_text, both on one thread of 32 KiB, and exits 0 when they read the same.
# The text ends in a comment of 200 KB, so that the bytes of a pipe outgrow the first room read.
CHILD = r"""
import os, sys, tempfile, threading
import duvur

domain_path, problem_path, what, source = sys.argv[1:]
domain = duvur.PlanningDomain.from_file(domain_path)
text = open(domain_path if what == "domain" else problem_path).read() + "\n;" + "x" * 200_000 + "\n"


def from_file(path):
    read = duvur.PlanningDomain.from_file(path) if what == "domain" else duvur.LiftedPlanningTask.from_file(domain, path)
    return (read.name, read.get_constants() if what == "domain" else read.get_objects())


def from_text():
    read = duvur.PlanningDomain.from_text(text) if what == "domain" else duvur.LiftedPlanningTask.from_text(domain, text)
    return (read.name, read.get_constants() if what == "domain" else read.get_objects())


def written_by_a_thread(open_target):
    def write():
        with open_target() as out:
            out.write(text.encode())

    threading.Thread(target=write, daemon=True).start()


def pipe():
    out_end, in_end = os.pipe()
    written_by_a_thread(lambda: os.fdopen(in_end, "wb"))
    return out_end


if source == "regular file":
    path = os.path.join(tempfile.mkdtemp(), "text.pddl")
    with open(path, "w") as out:
        out.write(text)
elif source == "FIFO":
    path = os.path.join(tempfile.mkdtemp(), "feed.pddl")
    os.mkfifo(path)
    written_by_a_thread(lambda: open(path, "wb"))
elif source == "pipe":
    path = f"/dev/fd/{pipe()}"
else:
    os.dup2(pipe(), 0)
    path = "/dev/stdin"

results = []
threading.stack_size(32 * 1024)
reader = threading.Thread(target=lambda: results.append((from_file(path), from_text())))
reader.start()
reader.join()
(got, expected), = results
assert got == expected, (got, expected)
"""

SOURCES = ["regular file", "pipe", "FIFO", "/dev/stdin"]


@skip_where_the_margin_exceeds_the_smallest_thread
@pytest.mark.parametrize("source", SOURCES)
@pytest.mark.parametrize("what", ["domain", "task"])
def test_a_file_reads_on_the_smallest_thread_as_its_text(what, source):
    child = subprocess.run([sys.executable, "-c", CHILD, str(DOMAIN), str(PROBLEM), what, source], capture_output=True, text=True, timeout=60)
    assert child.returncode == 0, (child.returncode, child.stderr[-2000:])
