"""From PDDL files to a printed plan with a policy sketch.

    python examples/sketch_plan.py [DOMAIN.pddl PROBLEM.pddl [SKETCH_FILE]]

Loads the task, makes the reference sketch that fits the domain (that of
gripper, delivery, blocks3ops or spanner: the first whose predicates and
actions the domain declares, whatever its name) or reads the sketch from
SKETCH_FILE, searches for a plan under the sketch and prints it, one PDDL
action a line. Without arguments it solves the gripper fixture task p2.
Exits with status 1 when the search finds no plan, and with status 2,
listing the reference sketches and the domains they expect, when no
reference fits the domain and no sketch file is given. Each file is read
as open() reads it: a regular file, /dev/stdin fed by a pipe, a shell's
<(...), a FIFO. A wrong number of files, or a path that does not exist or
is a directory, prints the usage line and the reason and exits with status
2; so does a file that does not read (the domain and the problem swapped, a
problem of another domain, a sketch file that holds no sketch of the
domain, an empty input such as /dev/null) or that the user may not read
(below a folder the user may not enter), with the error's line: the file
and, where the error has them, the line and the column. --help prints the
usage and this text."""

import sys
from datetime import timedelta
from pathlib import Path

import duvur
from command_line import given_files, reading
from declarations import Expectation, declarations
from vurevoz import datasets, kr

FIXTURES = Path(__file__).resolve().parent.parent / "tests" / "python" / "pddl"
SKETCHES = kr.ps.base.dl.SketchFactory
# Each reference sketch with what it expects of a domain, in the order in which they are tried.
REFERENCE_SKETCHES = [
    (SKETCHES.create_gripper_ferolt_et_al_aaai2021, Expectation("gripper", ("at/2", "carry/2"), ("move/2", "pick/3", "drop/3"))),
    (
        SKETCHES.create_delivery_ferolt_et_al_aaai2021,
        Expectation("delivery", ("at/2", "carrying/2"), ("move/3", "pick-package/3", "drop-package/3")),
    ),
    (
        SKETCHES.create_blocks3ops_ferolt_et_al_aaai2021,
        Expectation("blocks3ops (blocks moved without an arm)", ("on/2",), ("move-b-to-b/3", "move-b-to-t/2", "move-t-to-b/2")),
    ),
    (
        SKETCHES.create_spanner_ferolt_et_al_aaai2021,
        Expectation("spanner", ("loose/1", "useable/1", "carrying/2"), ("walk/3", "pickup_spanner/3", "tighten_nut/4")),
    ),
]


def reference_for(domain):
    """The factory of the first reference sketch whose expectation `domain` meets, or None."""
    declared = declarations(domain)
    return next((create for create, expected in REFERENCE_SKETCHES if expected.is_met_by(declared)), None)


def refusal(domain):
    """Why no reference sketch serves `domain`: the references and what each expects."""
    lines = [f"no reference sketch fits the domain {domain.name!r}; the references and the domains they expect:"]
    lines += [f"  {create.__name__}: {expected}" for create, expected in REFERENCE_SKETCHES]
    lines.append("give the sketch as a file instead: sketch_plan.py DOMAIN.pddl PROBLEM.pddl SKETCH_FILE")
    return "\n".join(lines)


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
    # 1. The domain, and the reference sketch that fits it when no sketch file is given.
    with reading(domain_file):
        domain = duvur.PlanningDomain.from_file(domain_file)
    create_reference = reference_for(domain) if sketch_file is None else None
    if sketch_file is None and create_reference is None:
        print(refusal(domain), file=sys.stderr)
        return 2

    # 2. The planning task, grounded, and the task context of the search.
    with reading(problem_file):
        lifted_task = duvur.LiftedPlanningTask.from_file(domain, problem_file)
    search_task = duvur.GroundSearchTask(duvur.ground(lifted_task))
    task_context = kr.GroundTaskContext(kr.DomainContext(domain), datasets.GroundTaskSearchContext(search_task, duvur.ExecutionContext()))
    repository = task_context.domain_context.base_repository

    # 3. The sketch: read from its text, or made by the reference.
    if sketch_file is not None:
        with reading(sketch_file):
            sketch = kr.ps.base.dl.parse_sketch(Path(sketch_file).read_text(), domain, repository)
    else:
        sketch = create_reference(domain, repository)

    # 4. The search, with a wall-time budget.
    options = kr.ps.base.GroundSketchSearchOptions()
    options.max_time = timedelta(seconds=60)
    results = kr.ps.base.find_ground_solution(task_context, sketch, options)
    if not results.is_successful():
        print(f"no plan: {results.status.name}", file=sys.stderr)
        return 1

    # 5. The plan, one PDDL action a line.
    for action in plan_of(results.graph):
        print(action)
    return 0


if __name__ == "__main__":
    given = given_files(__doc__, "[DOMAIN.pddl PROBLEM.pddl [SKETCH_FILE]]", (0, 2, 3))
    sys.exit(main(*(given or [FIXTURES / "gripper" / "domain.pddl", FIXTURES / "gripper" / "p2.pddl"])))
