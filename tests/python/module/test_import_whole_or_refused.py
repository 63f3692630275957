"""The first import of each package of the distribution sets up its extension's classes whole or
not at all, whatever stops it, and refuses an interpreter other than the main one: each case runs in
a child process of its own, since a set-up cut half way ended the process.

- A signal whose handler raises, at moments swept across the import: the import completes, the
  handler's exception raised right after the set-up (during which the signals that Python handles
  are held back, or which runs on a thread of its own where the importing thread's stack is short),
  or the handler's own exception comes out of it; an import after it works; a handler's
  `sys.exit(3)` ends the process with status 3. A handler that raised inside a set-up
  ended the process with SIGABRT ("Critical nanobind error: nanobind::detail::enum_create(...)");
  one that raised between two enumerations turned into an ImportError, after which the next import
  ended the process ("refusing to add duplicate key").
- An address-space limit that leaves too little room: MemoryError (or the loader's ImportError)
  before the set-up begins, where it ended the process ("nanobind: malloc() failed!",
  "std::bad_alloc"); an import after the limit is raised works.
- The interpreter's exit while a thread imports: the process ends with the script's status.
- A fork while a thread imports: the child exits with its own status.
- A finalizer that imports, run by the collector during the import: the import ends.
- A subinterpreter: ImportError, where the first long call there hung for good."""

import functools
import subprocess
import sys

import pytest
from sanitizers import SANITIZED, skip_where_the_allocator_ends_the_process

NAMES = ["vurevoz", "duvur", "redozurarov.serialization"]

# A use of each package once imported, and what it prints.
USE = {
    "vurevoz": "from vurevoz import kr; print(kr.DomainContext.__module__)",
    "duvur": "import duvur; print(duvur.formalism.__name__)",
    "redozurarov.serialization": "from redozurarov.serialization import Dictionaries; print(Dictionaries().table_names)",
}
USED = {"vurevoz": "vurevoz._vurevoz.kr", "duvur": "duvur._duvur.formalism", "redozurarov.serialization": "[]"}

# A thread of the smallest stack that threading.stack_size() allows (128 KiB under a sanitizer,
# whose runtime takes more than 32 KiB holds).
SMALL_THREAD_KIB = 128 if SANITIZED else 32

# The child: a signal handler (`interrupt`: Ctrl-C's own, which raises KeyboardInterrupt; `exit`:
# one that calls sys.exit(3)) for SIGALRM, which a timer sends `offset` seconds into the first
# import of `name`, on the main thread or on a thread of `thread_kib` KiB while the main thread
# waits for it; then a second import and a use of the package on the main thread. It prints what
# the first import gave: its end, then a KeyboardInterrupt that came out of it or right after it.
CHILD = """
import importlib, signal, sys, threading, time

name, handler, offset, thread_kib = sys.argv[1], sys.argv[2], float(sys.argv[3]), int(sys.argv[4])
signal.signal(signal.SIGALRM, signal.default_int_handler if handler == "interrupt" else lambda *_: sys.exit(3))
first, done, started = [], [], []


def first_import():
    while thread_kib and not started:
        time.sleep(0.0001)
    signal.setitimer(signal.ITIMER_REAL, offset)
    try:
        importlib.import_module(name)
        first.append("imported")
        time.sleep(offset)  # a signal after the import lands here
    except KeyboardInterrupt:
        first.append("KeyboardInterrupt")
    done.append(True)


if thread_kib:
    threading.stack_size(thread_kib * 1024)
    # The timer starts once Thread.start has returned: an interrupt in its wait for the thread's
    # start leaves that wait with the lock of its condition released twice (RuntimeError). Not
    # Thread.join, after which an interrupted join may find the thread ended while it runs; and the
    # one signal is caught wherever it lands in the wait, its loop's own lines included.
    try:
        threading.Thread(target=first_import).start()
        started.append(True)
        while not done:
            time.sleep(0.001)
    except KeyboardInterrupt:
        while not done:
            time.sleep(0.001)
else:
    first_import()
print(*first, flush=True)
importlib.import_module(name)
{use}
"""


def run_child(run_python, name, handler, offset, thread_kib=0):
    return run_python(CHILD.format(use=USE[name]), name, handler, f"{offset:.6f}", thread_kib)


@functools.cache
def import_seconds(name):
    """How long the first import of `name` takes in a fresh process here."""
    timing = f"import time; start = time.perf_counter(); import {name}; print(time.perf_counter() - start)"
    return float(subprocess.run([sys.executable, "-c", timing], capture_output=True, text=True, check=True).stdout)


# The moments of the signal, as shares of the import's time: the last ones come after it.
SHARES = [0.01, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.2]

# What the first import may give: on the main thread its end, the handler's exception from the
# import or right after it; on a small thread its end only, as the handler runs on the main thread.
FIRST_OUTCOMES = {
    0: {"imported", "KeyboardInterrupt", "imported KeyboardInterrupt"},
    SMALL_THREAD_KIB: {"imported"},
}


@pytest.mark.parametrize("thread_kib", FIRST_OUTCOMES)
@pytest.mark.parametrize("name", NAMES)
def test_ctrl_c_across_the_first_import_leaves_an_import_that_works(run_python, name, thread_kib):
    results = [run_child(run_python, name, "interrupt", share * import_seconds(name), thread_kib) for share in SHARES]
    assert all(result.returncode == 0 for result in results), [(result.returncode, result.stderr[-600:]) for result in results]
    firsts = [result.stdout.splitlines()[0] for result in results]
    assert set(firsts) <= FIRST_OUTCOMES[thread_kib], firsts
    # Some signals came within the import on the main thread.
    assert thread_kib or "KeyboardInterrupt" in firsts
    # The use after the second import printed what the package gives.
    assert [result.stdout.splitlines()[1:] for result in results] == [[USED[name]]] * len(SHARES)


def exited_as_the_handler_asked(result):
    """Whether the child exited with the handler's status, or Python ignored the handler's exception
    where it ignores every exception: in a callback that the garbage collector runs (the import
    system's module locks have one), which printed it."""
    ignored = result.returncode == 0 and "Exception ignored in" in result.stderr and result.stderr.rstrip().endswith("SystemExit: 3")
    return result.returncode == 3 and not result.stderr or ignored


@pytest.mark.parametrize("name", NAMES)
def test_a_handler_that_calls_sys_exit_across_the_first_import_exits_with_its_status(run_python, name):
    results = [run_child(run_python, name, "exit", share * import_seconds(name)) for share in SHARES]
    assert all(exited_as_the_handler_asked(result) for result in results), [(result.returncode, result.stderr[-600:]) for result in results]


# The child: a timer that sends SIGALRM every 0.2 ms, whose handler raises KeyboardInterrupt the
# first 40 times that it runs within an import, while `name` is imported again and again until an
# import completes: the imports are cut at as many moments (in the import system before and after a
# module's execution, in the packages' Python code), and each extension's set-up runs whole once.
# (The handler raises within the import only: the loop's own lines would let its exception out.)
IMPORT_UNTIL_IT_COMPLETES = """
import importlib, signal

raised = 0
importing = False


def interrupt(*_):
    global raised
    if importing and raised < 40:
        raised += 1
        raise KeyboardInterrupt


signal.signal(signal.SIGALRM, interrupt)
signal.setitimer(signal.ITIMER_REAL, 0.0002, 0.0002)
attempts = 0
while True:
    attempts += 1
    try:
        try:
            importing = True
            importlib.import_module({name!r})
        finally:
            importing = False
        break
    except KeyboardInterrupt:
        pass
signal.setitimer(signal.ITIMER_REAL, 0)
print(attempts > 1)
{use}
"""


@pytest.mark.parametrize("name", NAMES)
def test_imports_cut_again_and_again_by_ctrl_c_end_in_one_that_works(run_python, name):
    result = run_python(IMPORT_UNTIL_IT_COMPLETES.format(name=name, use=USE[name]))
    assert result.returncode == 0, result.stderr[-2000:]
    assert result.stdout.splitlines() == ["True", USED[name]]


# The child: imports `name` under an address-space limit `room` MiB above what it has mapped, prints
# what the import gave, then lifts the limit, imports the package again and uses it.
UNDER_A_LIMIT = """
import importlib, resource, sys

name, room = sys.argv[1], int(sys.argv[2])
with open("/proc/self/statm") as statm:
    mapped = int(statm.read().split()[0]) * resource.getpagesize()
soft, hard = resource.getrlimit(resource.RLIMIT_AS)
resource.setrlimit(resource.RLIMIT_AS, (mapped + room * 2**20, hard))
try:
    importlib.import_module(name)
    print("imported")
except (ImportError, MemoryError, OSError) as error:
    print(type(error).__name__)
finally:
    resource.setrlimit(resource.RLIMIT_AS, (soft, hard))
importlib.import_module(name)
{use}
"""

# The rooms, in MiB, from one in which the loader cannot map the extensions to one that holds the
# whole set-up.
ROOMS = [4, 12, 20, 28, 40, 64, 96, 128, 160, 192, 256, 384]


@skip_where_the_allocator_ends_the_process
@pytest.mark.skipif(not sys.platform.startswith("linux"), reason="reads /proc")
@pytest.mark.parametrize("name", NAMES)
def test_an_import_under_an_address_space_limit_sets_up_whole_or_refuses(run_python, name):
    results = [run_python(UNDER_A_LIMIT.format(use=USE[name]), name, room) for room in ROOMS]
    assert all(result.returncode == 0 for result in results), [(room, result.returncode, result.stderr[-600:]) for room, result in zip(ROOMS, results)]
    # The loader's ImportError or the import system's OSError where the limit leaves less than
    # they map, MemoryError where it leaves less than the set-up needs.
    firsts = [result.stdout.splitlines()[0] for result in results]
    assert set(firsts) <= {"ImportError", "OSError", "MemoryError", "imported"}, firsts
    assert "MemoryError" in firsts and firsts[-1] == "imported", firsts
    assert [result.stdout.splitlines()[1:] for result in results] == [[USED[name]]] * len(ROOMS)


# The child: a daemon thread imports `name`, on a thread of the smallest stack or of the default
# size, while the main thread ends the script after `delay` seconds with status 3.
EXIT_DURING_AN_IMPORT = """
import importlib, sys, threading, time

name, delay, thread_kib = sys.argv[1], float(sys.argv[2]), int(sys.argv[3])
threading.stack_size(thread_kib * 1024)
threading.Thread(target=importlib.import_module, args=(name,), daemon=True).start()
time.sleep(delay)
sys.exit(3)
"""


@pytest.mark.parametrize("thread_kib", [0, SMALL_THREAD_KIB])
@pytest.mark.parametrize("name", NAMES)
def test_the_interpreter_exits_with_its_own_status_while_a_thread_imports(run_python, name, thread_kib):
    results = [run_python(EXIT_DURING_AN_IMPORT, name, f"{share * import_seconds(name):.6f}", thread_kib) for share in SHARES]
    assert [result.returncode for result in results] == [3] * len(SHARES), [result.stderr[-600:] for result in results]
    assert not any("Critical" in result.stderr or "terminate" in result.stderr for result in results)


# The child: a thread imports `name` while the main thread forks after `delay` seconds; the fork's
# child exits with status 4, which the script prints.
FORK_DURING_AN_IMPORT = """
import importlib, os, sys, threading, time

name, delay = sys.argv[1], float(sys.argv[2])
threading.Thread(target=importlib.import_module, args=(name,)).start()
time.sleep(delay)
child = os.fork()
if child == 0:
    sys.exit(4)
print(os.waitstatus_to_exitcode(os.waitpid(child, 0)[1]))
"""


@pytest.mark.skipif(SANITIZED, reason="a sanitizer's allocator that another thread holds at the fork stays held in the child")
@pytest.mark.parametrize("name", NAMES)
def test_the_child_of_a_fork_during_an_import_exits_with_its_status(run_python, name):
    """The child's exit waited for good for the set-up under way in the parent, whose threads the
    child lacks; and a child forked amid a set-up ended with SIGSEGV at its exit, where the binding
    runtime's exit check walks the classes half made. A fork now waits for a set-up under way."""
    results = [run_python(FORK_DURING_AN_IMPORT, name, f"{share * import_seconds(name):.6f}") for share in SHARES]
    assert [result.returncode for result in results] == [0] * len(SHARES), [result.stderr[-600:] for result in results]
    assert [result.stdout.strip() for result in results] == ["4"] * len(SHARES)


# The child: another thread keeps making cyclic garbage whose finalizer imports `imported` (the
# package itself, or a module of the application's that imports it, in `folder`, anew each time),
# while `name` is imported on the main thread or on a thread of `thread_kib` KiB. The collector runs
# such finalizers on whichever thread allocates when it runs; the finalizer imports on the threads
# that are neither the one that makes the garbage (which would wait there for the import to end,
# making no more garbage meanwhile) nor the importing thread (where CPython lets an import that a
# finalizer begins within the import system's own lock code go astray). A watchdog ends a child
# whose import hangs.
FINALIZER_THAT_IMPORTS = """
import faulthandler, importlib, os, sys, threading, time

name, imported, thread_kib, folder = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
sys.path.insert(0, folder)


class Resource:
    def __del__(self):
        if threading.current_thread() not in (churner, importer):
            importlib.import_module(imported)
            if imported != name:
                del sys.modules[imported]


def churn():
    while True:
        resource = Resource()
        resource.cycle = resource
        del resource
        time.sleep(0)


def watchdog():
    time.sleep(30)
    print("hangs", flush=True)
    faulthandler.dump_traceback(all_threads=True)
    os._exit(9)


importer = threading.Thread(target=importlib.import_module, args=(name,)) if thread_kib else threading.main_thread()
churner = threading.Thread(target=churn, daemon=True)
churner.start()
threading.Thread(target=watchdog, daemon=True).start()
if thread_kib:
    threading.stack_size(thread_kib * 1024)
    importer.start()
    importer.join()
else:
    importlib.import_module(name)
print("imported", sys.modules[name].__name__)
"""


@pytest.mark.parametrize("thread_kib", [0, SMALL_THREAD_KIB])
@pytest.mark.parametrize("through_the_application", [False, True])
@pytest.mark.parametrize("name", NAMES)
def test_a_finalizer_that_imports_during_the_import_lets_it_end(run_python, tmp_path, name, through_the_application, thread_kib):
    """The finalizer waited for good for the import lock that the importing thread held while it
    waited for the set-up, which ran the collector on a thread of its own."""
    (tmp_path / "application.py").write_text(f"import {name}\n")
    imported = "application" if through_the_application else name
    results = [run_python(FINALIZER_THAT_IMPORTS, name, imported, thread_kib, tmp_path) for _ in range(4)]
    assert [(result.returncode, result.stdout.strip()) for result in results] == [(0, f"imported {name}")] * 4, [result.stderr[-1500:] for result in results]


# The child: imports `name` in a subinterpreter, before or after the main interpreter does, prints
# the subinterpreter's error, then uses the package in the main interpreter.
IN_A_SUBINTERPRETER = """
import importlib, sys
import _xxsubinterpreters as interpreters

name, main_first = sys.argv[1], sys.argv[2] == "1"
if main_first:
    importlib.import_module(name)
interpreter = interpreters.create()
try:
    interpreters.run_string(interpreter, f"import {{name}}")
except interpreters.RunFailedError as error:
    print(error)
interpreters.destroy(interpreter)
importlib.import_module(name)
{use}
"""

# The extension that each package loads first.
FIRST_EXTENSION = {"vurevoz": "_duvur", "duvur": "_duvur", "redozurarov.serialization": "_redozurarov"}


@pytest.mark.skipif(sys.version_info >= (3, 13), reason="the subinterpreters' module is _interpreters from 3.13 on")
@pytest.mark.parametrize("main_first", [False, True])
@pytest.mark.parametrize("name", NAMES)
def test_an_import_in_a_subinterpreter_is_refused_and_the_main_interpreter_keeps_working(run_python, name, main_first):
    result = run_python(IN_A_SUBINTERPRETER.format(use=USE[name]), name, int(main_first))
    assert result.returncode == 0, result.stderr[-2000:]
    refusal, used = result.stdout.splitlines()
    assert "ImportError" in refusal, refusal
    assert refusal.endswith(f"{FIRST_EXTENSION[name]} cannot be imported in a subinterpreter: its native calls work in the main interpreter only.")
    assert used == USED[name]
