"""From PDDL files to a printed plan with a policy sketch.

    python examples/sketch_plan.py [DOMAIN.pddl PROBLEM.pddl [SKETCH_FILE]]

Loads the task, makes the reference sketch of the domain (gripper,
blocks3ops, spanner or delivery: the domain's name in the PDDL file picks
it) or reads the sketch from SKETCH_FILE, searches for a plan under the
sketch and prints it, one PDDL action a line. Without arguments it solves
the gripper fixture task p2. Exits with status 1 when the search finds no
plan."""

import sys
from datetime import timedelta
from pathlib import Path

import duvur
from vurevoz import datasets, kr

FIXTURES = Path(__file__).resolve().parent.parent / "tests" / "python" / "pddl"
REFERENCE_SKETCHES = {
    "gripper": kr.ps.base.dl.SketchFactory.create_gripper_ferolt_et_al_aaai2021,
    "blocks3ops": kr.ps.base.dl.SketchFactory.create_blocks3ops_ferolt_et_al_aaai2021,
    "spanner": kr.ps.base.dl.SketchFactory.create_spanner_ferolt_et_al_aaai2021,
    "delivery": kr.ps.base.dl.SketchFactory.create_delivery_ferolt_et_al_aaai2021,
}


def plan_of(graph):
    """The actions along a shortest path of the proof graph from vertex 0
    (the initial state) to a goal vertex."""
    parents = {0: None}
    layer = [0]
    while layer:
        for vertex in layer:
            if graph.get_vertex_property(vertex).is_goal:
                actions = []
                while parents[vertex] is not None:
                    vertex, edge = parents[vertex]
                    actions.append(graph.get_edge_property(edge).transition.action)
                return actions[::-1]
        following = []
        for vertex in layer:
            for edge in graph.get_out_edge_indices(vertex):
                target = graph.get_target(edge)
                if target not in parents:
                    parents[target] = (vertex, edge)
                    following.append(target)
        layer = following
    return None


def main(domain_file, problem_file, sketch_file=None):
    # 1. The planning task, grounded, and the task context of the search.
    domain = duvur.PlanningDomain.from_file(str(domain_file))
    lifted_task = duvur.LiftedPlanningTask.from_file(domain, str(problem_file))
    search_task = duvur.GroundSearchTask(duvur.ground(lifted_task))
    task_context = kr.GroundTaskContext(kr.DomainContext(domain), datasets.GroundTaskSearchContext(search_task, duvur.ExecutionContext()))
    repository = task_context.domain_context.base_repository

    # 2. The sketch: read from its text, or the domain's reference sketch.
    if sketch_file is not None:
        sketch = kr.ps.base.dl.parse_sketch(Path(sketch_file).read_text(), domain, repository)
    else:
        sketch = REFERENCE_SKETCHES[domain.get_domain().get_name()](domain, repository)

    # 3. The search, with a wall-time budget.
    options = kr.ps.base.GroundSketchSearchOptions()
    options.max_time = timedelta(seconds=60)
    results = kr.ps.base.find_ground_solution(task_context, sketch, options)
    if not results.is_successful():
        print(f"no plan: {results.status.name}", file=sys.stderr)
        return 1

    # 4. The plan, one PDDL action a line.
    for action in plan_of(results.graph):
        print(action)
    return 0


if __name__ == "__main__":
    given = sys.argv[1:] or [FIXTURES / "gripper" / "domain.pddl", FIXTURES / "gripper" / "p2.pddl"]
    sys.exit(main(*given))
