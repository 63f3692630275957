"""The sketch and module-program searches on a thread of the smallest stack Python allows (32 KiB)
give what they give on the main thread: the state of a search is kept off the stack, so that the
feature evaluations below it keep the room their checks ask for. Each search runs in a child
process, since a search that ran out of stack would end the process."""

from pathlib import Path

import pytest
from sanitizers import skip_where_the_margin_exceeds_the_smallest_thread

HELPERS = str(Path(__file__).resolve().parents[2] / "helpers")

# The child: runs the search of `kind` with the reference sketch of gripper p1, or the reference
# program of blocks4ops p3, on the main thread and then on a thread of 32 KiB, and prints the
# status of the first run and whether the second gave the same status and proof graph (else its
# outcome).
CHILD = """
import sys, threading
sys.path.insert(0, {helpers!r})
from search_helpers import planning_task, task_context
from vurevoz._vurevoz import kr

kind, policy = {kind!r}, {policy!r}
if policy == "sketch":
    task = planning_task("gripper", "p1.pddl")
    context = task_context(kind, task)
    chosen = kr.ps.base.dl.SketchFactory.create_gripper_ferolt_et_al_aaai2021(task.domain, context.domain_context.base_repository)
    module, options = kr.ps.base, "SketchSearchOptions"
else:
    task = planning_task("blocks4ops", "p3.pddl")
    context = task_context(kind, task)
    chosen = kr.ps.ext.dl.ModuleFactory.create_vashe_et_al_icaps2024_program(task.domain, context.domain_context.ext_repository)
    module, options = kr.ps.ext, "ModuleProgramSearchOptions"
find, options = getattr(module, f"find_{{kind}}_solution"), getattr(module, kind.capitalize() + options)


def outcome():
    try:
        results = find(context, chosen, options())
        return (str(results.status), results.graph.get_num_vertices(), results.graph.get_num_edges(), results.open_states)
    except Exception as error:
        return f"{{type(error).__name__}}: {{error}}"


outcomes = [outcome()]
threading.stack_size(32 * 1024)
thread = threading.Thread(target=lambda: outcomes.append(outcome()))
thread.start()
thread.join()
print(outcomes[0][0], outcomes[1] == outcomes[0] or outcomes[1])
"""


@skip_where_the_margin_exceeds_the_smallest_thread
@pytest.mark.parametrize("policy", ["sketch", "module program"])
@pytest.mark.parametrize("kind", ["ground", "lifted"])
def test_a_search_on_the_smallest_thread_finds_what_it_finds_on_the_main_thread(kind, policy, run_python):
    result = run_python(CHILD.format(helpers=HELPERS, kind=kind, policy=policy))
    assert result.returncode == 0, result.stderr[-2000:]
    status, same = result.stdout.split(maxsplit=1)
    assert status.endswith("SUCCESS") and same.strip() == "True", result.stdout
