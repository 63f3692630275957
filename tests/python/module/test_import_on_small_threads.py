"""Each package of the distribution imports first on a thread of the smallest stack Python allows
(32 KiB), of 64 KiB and of the default size as on the main thread: its module works there, and
every property of its classes has the docstring that an import on the main thread gives it. The
set-up of `_vurevoz` takes more stack than such threads have (it demangles the C++ names of the
classes that properties name before those are bound).

Each import runs in a child process of its own, since a set-up that ran out of stack would end
the process."""

import functools
import json
import subprocess
import sys
import textwrap

import pytest
from sanitizers import SANITIZED

# The child: imports `name` first, on a thread of `kib` KiB (0: the default size; None: on the main
# thread), uses it there, and prints what the import raised, what the use gave and the docstring
# of every property of the classes of the package, by the class's qualified name.
CHILD = """
import importlib, json, sys, threading

name, kib = {name!r}, {kib!r}
root = name.partition(".")[0]
DOMAIN = "(define (domain d) (:requirements :strips) (:predicates (p) (q)) (:action a :parameters () :precondition (p) :effect (and (not (p)) (q))))"
PROBLEM = "(define (problem x) (:domain d) (:init (p)) (:goal (q)))"


def use():
    if root == "redozurarov":
        from redozurarov.diagnostics import Diagnostic
        from redozurarov.serialization import Dictionaries
        return [Diagnostic("m", (1, 2)).location, Dictionaries().table_names]
    import duvur
    task = duvur.GroundSearchTask(duvur.ground(duvur.LiftedPlanningTask.from_text(duvur.PlanningDomain.from_text(DOMAIN), PROBLEM)))
    if root == "duvur":
        start = duvur.GroundStateRepository(task).get_initial_state()
        return len(duvur.GroundSuccessorGenerator(task, duvur.ExecutionContext()).get_labeled_successor_nodes(duvur.GroundNode(start)))
    from vurevoz import datasets
    context = datasets.GroundTaskSearchContext(task, duvur.ExecutionContext())
    return datasets.generate_ground_state_graph_result(context, datasets.StateGraphGenerationOptions()).graph.get_forward_graph().get_num_vertices()


def import_and_use():
    try:
        importlib.import_module(name)
        outcome["used"] = use()
    except Exception as error:
        outcome["raised"] = f"{{type(error).__name__}}: {{error}}"


def under_root(text):
    return text == root or text.startswith(root + ".")


def property_docs(scope, docs, seen):
    if id(scope) in seen:
        return
    seen.add(id(scope))
    for attribute, value in vars(scope).items():
        if isinstance(value, property):
            docs[f"{{scope.__module__}}.{{scope.__qualname__}}.{{attribute}}"] = value.__doc__
        elif isinstance(value, type) and under_root(value.__module__) or type(value) is type(sys) and under_root(value.__name__):
            property_docs(value, docs, seen)


outcome = {{}}
if kib is None:
    import_and_use()
else:
    threading.stack_size(kib * 1024)
    thread = threading.Thread(target=import_and_use)
    thread.start()
    thread.join()
docs = {{}}
if root in sys.modules:
    property_docs(sys.modules[root], docs, set())
outcome["docs"] = docs
print(json.dumps(outcome))
"""

# What the use of each package gives: the successors of a task's initial state, the states of its
# state graph, a diagnostic's location and a new registry's tables.
USED = {"duvur": 1, "vurevoz": 2, "redozurarov.serialization": [[1, 2], []]}


@functools.cache
def import_in_child(name, kib):
    result = subprocess.run([sys.executable, "-c", textwrap.dedent(CHILD.format(name=name, kib=kib))], capture_output=True, text=True, timeout=120)
    assert result.returncode == 0, result.stderr[-2000:]
    return json.loads(result.stdout)


# A sanitizer's runtime and its larger frames take more than a thread of 32 or 64 KiB holds, whether
# or not the set-up leaves it: there the imports run on a thread of 128 KiB, still short of what
# the set-up of `_vurevoz` asks for.
SMALL = [128] if SANITIZED else [32, 64]


@pytest.mark.parametrize("kib", [*SMALL, 0])
@pytest.mark.parametrize("name", USED)
def test_a_package_imported_first_on_a_small_thread_works_as_on_the_main_thread(name, kib):
    on_main_thread = import_in_child(name, None)
    assert on_main_thread["used"] == USED[name] and on_main_thread["docs"], on_main_thread.get("raised")
    assert import_in_child(name, kib) == on_main_thread


# The child: imports vurevoz on two small threads at once while the main thread runs Python code,
# and prints how many threads got the package and whether they got the same classes.
AT_ONCE = """
import threading

threading.stack_size({kib} * 1024)
classes = []
threads = [threading.Thread(target=lambda: classes.append(__import__("vurevoz").kr.DomainContext)) for _ in range(2)]
for thread in threads:
    thread.start()
while any(thread.is_alive() for thread in threads):
    sum(range(100))
print(len(classes), classes[0] is classes[1])
"""


def test_two_small_threads_that_import_at_once_share_one_module(run_python):
    result = run_python(AT_ONCE.format(kib=SMALL[0]))
    assert result.returncode == 0, result.stderr[-2000:]
    assert result.stdout.split() == ["2", "True"]
