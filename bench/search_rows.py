"""What the search benchmarks share: replaying a plan in the planning stand-in, and the cells of their tables."""

import duvur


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
