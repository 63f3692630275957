"""Task contexts over the fixture tasks and their reference sketches, for the sketch search."""

import duvur
from planning_helpers import PDDL, load
from vurevoz._vurevoz import datasets, kr

P = kr.ps.base
F = P.dl.SketchFactory

REFERENCE = {
    "gripper": F.create_gripper_ferolt_et_al_aaai2021,
    "blocks3ops": F.create_blocks3ops_ferolt_et_al_aaai2021,
    "spanner": F.create_spanner_ferolt_et_al_aaai2021,
    "delivery": F.create_delivery_ferolt_et_al_aaai2021,
}


def planning_task(domain="gripper", problem="p1.pddl", problem_text=None):
    """The lifted planning task of a fixture problem, or of `problem_text` over the fixture domain."""
    if problem_text is None:
        return load(domain, problem)
    planning_domain = duvur.PlanningDomain.from_file(str(PDDL / domain / "domain.pddl"))
    return duvur.LiftedPlanningTask.from_text(planning_domain, problem_text)


def gripper_problem(num_balls):
    """A gripper problem text: every ball from rooma to roomb."""
    balls = range(1, num_balls + 1)
    return (
        f"(define (problem gripper-{num_balls}) (:domain gripper) (:objects rooma roomb - room {' '.join(f'ball{i}' for i in balls)} - ball)"
        f" (:init (at-robby rooma) (free left) (free right) {' '.join(f'(at ball{i} rooma)' for i in balls)})"
        f" (:goal (and {' '.join(f'(at ball{i} roomb)' for i in balls)})))"
    )


def search_context(kind, lifted_task):
    """A fresh task search context of `kind` ("ground" or "lifted") over the planning task."""
    if kind == "ground":
        return datasets.GroundTaskSearchContext(duvur.GroundSearchTask(duvur.ground(lifted_task)), duvur.ExecutionContext())
    return datasets.LiftedTaskSearchContext(duvur.LiftedSearchTask(lifted_task), duvur.ExecutionContext())


def task_context(kind, lifted_task, domain_context=None):
    """A fresh task context of `kind` over the planning task, in `domain_context` (a fresh one of
    the task's domain by default)."""
    context = kr.GroundTaskContext if kind == "ground" else kr.LiftedTaskContext
    return context(domain_context or kr.DomainContext(lifted_task.domain), search_context(kind, lifted_task))


def reference_sketch(task_context, lifted_task, domain):
    return REFERENCE[domain](lifted_task.domain, task_context.domain_context.base_repository)


def setting(kind="ground", domain="gripper", problem="p1.pddl", problem_text=None):
    """(task context, reference sketch, lifted planning task) of a fixture task."""
    lifted_task = planning_task(domain, problem, problem_text)
    context = task_context(kind, lifted_task)
    return context, reference_sketch(context, lifted_task, domain), lifted_task


def replays(lifted_task, actions):
    """Whether the actions, applied from the initial state of a fresh ground task, reach a goal."""
    task = duvur.GroundSearchTask(duvur.ground(lifted_task))
    states = duvur.GroundStateRepository(task)
    generator = duvur.GroundSuccessorGenerator(task, duvur.ExecutionContext())
    state = states.get_initial_state()
    for action in actions:
        successors = {str(n.label): n.node.state for n in generator.get_labeled_successor_nodes(duvur.GroundNode(state, 0.0))}
        if action not in successors:
            return False
        state = successors[action]
    return task.is_goal(state)
