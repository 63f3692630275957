"""A search whose expansions are slow, with a signal sent early into it: `python
signal_during_a_slow_search.py SEARCH SIZE`, SEARCH `sketch-ground` or `sketch-lifted` (the gripper
sketch on gripper with SIZE balls, where every expansion evaluates the sketch's features on each of
some hundreds of successors) or `program-ground` (the reference module program on one tower of
SIZE blocks of blocks4ops, to be turned upside down). A running search runs the signal handlers at
its stop checks. The handler counts the planning states met so far; prints, as JSON, that count,
the count once the search has ended, and the search's status."""

import json
import signal
import sys

from search_helpers import gripper_problem, planning_task, reference_sketch, task_context
from vurevoz import kr

search, size = sys.argv[1], int(sys.argv[2])
family, kind = search.split("-")


def tower_problem(num_blocks):
    """A blocks4ops problem text: one tower b1 on b2 ... on bN, to be stacked the other way up."""
    blocks = [f"b{i}" for i in range(1, num_blocks + 1)]
    tower = " ".join(f"(on {upper} {lower})" for upper, lower in zip(blocks, blocks[1:]))
    upside_down = " ".join(f"(on {lower} {upper})" for upper, lower in zip(blocks, blocks[1:]))
    return (
        f"(define (problem tower-{num_blocks}) (:domain blocks4ops) (:objects {' '.join(blocks)} - block)"
        f" (:init (handempty) (clear b1) {tower} (ontable b{num_blocks})) (:goal (and {upside_down})))"
    )


if family == "sketch":
    lifted_task = planning_task(problem_text=gripper_problem(size))
    context = task_context(kind, lifted_task)
    policy = reference_sketch(context, lifted_task, "gripper")
    families = kr.ps.base
    options = getattr(families, f"{kind.capitalize()}SketchSearchOptions")()
else:
    lifted_task = planning_task("blocks4ops", problem_text=tower_problem(size))
    context = task_context(kind, lifted_task)
    families = kr.ps.ext
    policy = families.dl.ModuleFactory.create_vashe_et_al_icaps2024_program(lifted_task.domain, context.domain_context.ext_repository)
    options = getattr(families, f"{kind.capitalize()}ModuleProgramSearchOptions")()
states = context.search_context.state_repository
counts = []
signal.signal(signal.SIGALRM, lambda signum, frame: counts.append(states.get_state_count()))
signal.setitimer(signal.ITIMER_REAL, 0.05)
status = getattr(families, f"find_{kind}_solution")(context, policy, options).status.name
print(json.dumps({"in the handler": counts, "at the end": states.get_state_count(), "status": status}))
