"""From PDDL files to a printed plan with a module program.

    python examples/program_plan.py [DOMAIN.pddl PROBLEM.pddl]

Loads a blocks-world task with an arm (the fixture domain blocks4ops:
pick-up, put-down, stack, unstack), makes the reference module program of
that domain, searches for a plan under it and prints the plan, one PDDL
action a line. Without arguments it solves the blocks4ops fixture task p4.
Exits with status 1 when the search finds no plan."""

import sys
from datetime import timedelta
from pathlib import Path

import duvur
from vurevoz import datasets, kr

FIXTURES = Path(__file__).resolve().parent.parent / "tests" / "python" / "pddl"


def main(domain_file, problem_file):
    # 1. The planning task, grounded, and the task context of the search.
    domain = duvur.PlanningDomain.from_file(str(domain_file))
    lifted_task = duvur.LiftedPlanningTask.from_file(domain, str(problem_file))
    search_task = duvur.GroundSearchTask(duvur.ground(lifted_task))
    task_context = kr.GroundTaskContext(kr.DomainContext(domain), datasets.GroundTaskSearchContext(search_task, duvur.ExecutionContext()))

    # 2. The reference program: its modules call each other, the entry module first.
    program = kr.ps.ext.dl.ModuleFactory.create_vashe_et_al_icaps2024_program(domain, task_context.domain_context.ext_repository)

    # 3. The search, with a wall-time budget.
    options = kr.ps.ext.GroundModuleProgramSearchOptions()
    options.max_time = timedelta(seconds=60)
    results = kr.ps.ext.find_ground_solution(task_context, program, options)
    if not results.is_successful():
        print(f"no plan: {results.status.name}", file=sys.stderr)
        return 1

    # 4. The plan the search wrote, one PDDL action a line.
    for step in results.plan.labeled_succ_nodes:
        print(step.label)
    return 0


if __name__ == "__main__":
    given = sys.argv[1:] or [FIXTURES / "blocks4ops" / "domain.pddl", FIXTURES / "blocks4ops" / "p4.pddl"]
    sys.exit(main(*given))
