"""The file readers read a pipe or FIFO as open() does: another thread of the process runs while
they wait for its bytes, so a file that it writes is read; a signal handler that runs meanwhile is
run and the read goes on; and the exception that a handler raises passes on as it was raised, with
no InterruptedError chained to it and the file closed. Each case runs in a child process with a
timeout, which a hang turns into a failure."""

import subprocess
import sys

import pytest
from planning_helpers import PDDL

DOMAIN = PDDL / "gripper" / "domain.pddl"
PROBLEM = PDDL / "gripper" / "p1.pddl"

# The child's common part: `read(path)` reads a domain, or a problem of the gripper domain (read
# first, from its regular file), with the reader under test; `expected` is what from_text reads
# of the same text. `start_writer(target, pause)` starts a writer process that writes the text to
# `target` (a path, or its standard output for "-") in two halves, `pause` seconds apart.
PRELUDE = r"""
import os, signal, subprocess, sys, tempfile, threading, time
import duvur

domain_path, what = sys.argv[1], sys.argv[2]
text_path = domain_path if what == "domain" else sys.argv[3]
text = open(text_path, "rb").read()
domain = duvur.PlanningDomain.from_file(domain_path)


def read(path):
    return duvur.PlanningDomain.from_file(path) if what == "domain" else duvur.LiftedPlanningTask.from_file(domain, path)


def summary(read):
    return (read.name, read.get_constants() if what == "domain" else read.get_objects())


expected = summary(duvur.PlanningDomain.from_text(text.decode()) if what == "domain" else duvur.LiftedPlanningTask.from_text(domain, text.decode()))
WRITER = '''
import sys, time
text = open(sys.argv[1], "rb").read()
with (open(sys.argv[2], "wb") if sys.argv[2] != "-" else sys.stdout.buffer) as out:
    out.write(text[: len(text) // 2]); out.flush()
    time.sleep(float(sys.argv[3]))
    out.write(text[len(text) // 2 :])
'''


def start_writer(target, pause, **options):
    return subprocess.Popen([sys.executable, "-c", WRITER, text_path, target, str(pause)], **options)


def write_halves_by_thread(open_target):
    def write():
        with open_target() as out:
            out.write(text[: len(text) // 2]); out.flush()
            time.sleep(0.2)
            out.write(text[len(text) // 2 :])
    threading.Thread(target=write, daemon=True).start()


def new_fifo():
    path = os.path.join(tempfile.mkdtemp(), "feed.pddl")
    os.mkfifo(path)
    return path


ticks = 0


def tick(*_):
    global ticks
    ticks += 1
"""

# Each feeder starts a writer of the text and gives the path that the reader reads.
FEEDERS = {
    "FIFO written by a thread": """
fifo = new_fifo()
write_halves_by_thread(lambda: open(fifo, "wb"))
path = fifo
""",
    "/dev/fd/N of a pipe written by a thread": """
out_end, in_end = os.pipe()
write_halves_by_thread(lambda: os.fdopen(in_end, "wb"))
path = f"/dev/fd/{out_end}"
""",
    "/proc/self/fd/N of a pipe written by a thread": """
out_end, in_end = os.pipe()
write_halves_by_thread(lambda: os.fdopen(in_end, "wb"))
path = f"/proc/self/fd/{out_end}"
""",
    "FIFO written by another process, a SIGALRM handler ticking": """
fifo = new_fifo()
writer = start_writer(fifo, 0.5)
signal.signal(signal.SIGALRM, tick)
signal.setitimer(signal.ITIMER_REAL, 0.05, 0.05)
path = fifo
""",
    "/dev/stdin fed by a pipe, a SIGALRM handler ticking": """
out_end, in_end = os.pipe()
writer = start_writer("-", 0.5, stdout=in_end)
os.close(in_end)
os.dup2(out_end, 0)
signal.signal(signal.SIGALRM, tick)
signal.setitimer(signal.ITIMER_REAL, 0.05, 0.05)
path = "/dev/stdin"
""",
}

# Prints the ticks of the read alone: not those of a ticking timer before the read starts, nor
# after it returns.
READ_AND_COMPARE = """
ticks_before = ticks
read_back = read(path)
ticks_in_read = ticks - ticks_before
signal.setitimer(signal.ITIMER_REAL, 0)
got = summary(read_back)
assert got == expected, (got, expected)
print(ticks_in_read)
"""

WHAT = {"domain": [DOMAIN, "domain"], "problem": [DOMAIN, "problem", PROBLEM]}


def run_child(script, arguments):
    return subprocess.run([sys.executable, "-c", script, *map(str, arguments)], capture_output=True, text=True, timeout=60)


@pytest.mark.parametrize("feeder", FEEDERS.values(), ids=FEEDERS)
@pytest.mark.parametrize("arguments", WHAT.values(), ids=WHAT)
def test_a_file_whose_bytes_arrive_slowly_reads_as_its_text(arguments, feeder):
    child = run_child(PRELUDE + feeder + READ_AND_COMPARE, arguments)
    assert child.returncode == 0, child.stderr
    if "ticking" in feeder:
        # The handler ran while the read waited, and the read went on.
        assert int(child.stdout) > 0


# Each handler ticks and, at the third tick, disarms the timer and makes an exception be raised: by a
# handler of Python's (SIGINT's default one, as Ctrl-C) or by its own raise.
RAISING_HANDLERS = {
    "Ctrl-C": ("KeyboardInterrupt", "os.kill(os.getpid(), signal.SIGINT)"),
    "a handler raising KeyboardInterrupt": ("KeyboardInterrupt", "raise KeyboardInterrupt"),
    "a handler raising LookupError": ("LookupError", "raise LookupError('from the handler')"),
}

READ_UNTIL_RAISED = """
import traceback
signal.signal(signal.SIGINT, signal.default_int_handler)
fifo = new_fifo()
writer = start_writer(fifo, 30)


def tick_then_raise(*_):
    tick()
    if ticks == 3:
        signal.setitimer(signal.ITIMER_REAL, 0)
        {action}


signal.signal(signal.SIGALRM, tick_then_raise)
signal.setitimer(signal.ITIMER_REAL, 0.05, 0.05)
descriptors = os.listdir("/proc/self/fd")
try:
    read(fifo)
    raise AssertionError("the read ended")
except {error} as error:
    assert type(error) is {error}, repr(error)
    assert (error.__context__, error.__cause__) == (None, None), traceback.format_exception(error)
    # It came out of the reader, from the handler that it ran.
    assert [frame.name for frame in traceback.extract_tb(error.__traceback__)][1:2] == ["read"]
    # The FIFO is closed.
    assert os.listdir("/proc/self/fd") == descriptors
finally:
    writer.kill()
# Nothing of the interrupted read stays behind: the same text reads from its regular file.
assert summary(read(text_path)) == expected
"""


@pytest.mark.parametrize("error, action", RAISING_HANDLERS.values(), ids=RAISING_HANDLERS)
@pytest.mark.parametrize("arguments", WHAT.values(), ids=WHAT)
def test_the_exception_of_a_signal_handler_passes_on_alone(arguments, error, action):
    child = run_child(PRELUDE + READ_UNTIL_RAISED.format(error=error, action=action), arguments)
    assert child.returncode == 0, child.stderr
