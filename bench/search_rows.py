"""What the search benchmarks share: fresh task contexts, replaying a plan in the planning stand-in, and the cells of their tables."""

import duvur
from vurevoz._vurevoz import datasets, kr


def task_context(lifted_task, kind):
    """A fresh task context of `kind` ("ground" or "lifted") over the task, with a domain context of its own."""
    domain_context = kr.DomainContext(lifted_task.domain)
    if kind == "ground":
        search = datasets.GroundTaskSearchContext(duvur.GroundSearchTask(duvur.ground(lifted_task)), duvur.ExecutionContext())
        return kr.GroundTaskContext(domain_context, search)
    search = datasets.LiftedTaskSearchContext(duvur.LiftedSearchTask(lifted_task), duvur.ExecutionContext())
    return kr.LiftedTaskContext(domain_context, search)


def replays(lifted_task, actions, kind):
    """Whether the actions, applied from the initial state of a fresh task of `kind`, reach a goal."""
    if kind == "ground":
        task = duvur.GroundSearchTask(duvur.ground(lifted_task))
        states, generator, node = duvur.GroundStateRepository(task), duvur.GroundSuccessorGenerator(task, duvur.ExecutionContext()), duvur.GroundNode
    else:
        task = duvur.LiftedSearchTask(lifted_task)
        states, generator, node = duvur.LiftedStateRepository(task), duvur.LiftedSuccessorGenerator(task, duvur.ExecutionContext()), duvur.LiftedNode
    state = states.get_initial_state()
    for action in actions:
        successors = {str(n.label): n.node.state for n in generator.get_labeled_successor_nodes(node(state, 0.0))}
        if action not in successors:
            return False
        state = successors[action]
    return task.is_goal(state)


def cell(value, width, digits=3):
    if value is None:
        text = "-"
    elif isinstance(value, float):
        text = f"{value:.{digits}f}"
    else:
        text = str(value)
    return text.rjust(width)
