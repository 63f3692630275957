"""The binding runtime's report of the objects still alive at the interpreter's end ("nanobind:
leaked ...") names real leaks only: where another thread is still alive at the exit, its frames
keep what they refer to (and CPython then frees no module-level object that they reach) until the
process ends, and the script ends silently; a reference that nothing ever drops is still reported."""

# The child: module-level objects of every extension, then `ending`, then the script's end.
CHILD = """
import ctypes, threading, time
import duvur
from redozurarov.serialization import Dictionaries
from vurevoz import graphs

domain = duvur.PlanningDomain.from_file("tests/python/pddl/gripper/domain.pddl")
task = duvur.LiftedPlanningTask.from_file(domain, "tests/python/pddl/gripper/p3.pddl")
registry = Dictionaries()
graph = graphs.StaticGraph()


def asleep():
    time.sleep(30)


{ending}
"""


def test_a_script_that_exits_while_a_daemon_thread_lives_ends_silently(run_python):
    result = run_python(CHILD.format(ending="threading.Thread(target=asleep, daemon=True).start()"))
    assert (result.returncode, result.stderr) == (0, "")


def test_an_instance_that_is_never_freed_is_still_reported(run_python):
    result = run_python(CHILD.format(ending="ctypes.pythonapi.Py_IncRef(ctypes.py_object(task))"))
    assert result.returncode == 0, result.stderr
    assert result.stderr.startswith("nanobind: leaked 1 instances!"), result.stderr
    assert "duvur._duvur.LiftedPlanningTask" in result.stderr
