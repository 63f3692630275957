"""From PDDL files to a printed plan with a module program.

    python examples/program_plan.py [DOMAIN.pddl PROBLEM.pddl]

Loads a blocks-world task with an arm (the fixture domain blocks4ops:
pick-up, put-down, stack, unstack), makes the reference module program of
that domain, searches for a plan under it and prints the plan, one PDDL
action a line. Without arguments it solves the blocks4ops fixture task p4.
Exits with status 1 when the search finds no plan, and with status 2, saying
what the program expects, when the domain does not declare the predicates
and actions that the program reads. Each file is read as open() reads it: a
regular file, /dev/stdin fed by a pipe, a shell's <(...), a FIFO. A wrong
number of files, or a path that does not exist or is a directory, prints the
usage line and the reason and exits with status 2; so does a file that does
not read (the domain and the problem swapped, a problem of another domain,
an empty input such as /dev/null) or that the user may not read (below a
folder the user may not enter), with the error's line: the file and, where
the error has them, the line and the column. --help prints the usage and
this text."""

import sys
from datetime import timedelta
from pathlib import Path

import duvur
from command_line import given_files, reading
from declarations import Expectation, declarations
from vurevoz import datasets, kr

FIXTURES = Path(__file__).resolve().parent.parent / "tests" / "python" / "pddl"
PROGRAM_EXPECTS = Expectation(
    "the blocks world with an arm (blocks4ops)", ("on/2", "ontable/1", "clear/1", "holding/1"), ("pick-up/1", "put-down/1", "stack/2", "unstack/2")
)


def main(domain_file, problem_file):
    # 1. The domain, if it is one that the reference program serves.
    with reading(domain_file):
        domain = duvur.PlanningDomain.from_file(domain_file)
    if not PROGRAM_EXPECTS.is_met_by(declarations(domain)):
        print(f"the reference program does not fit the domain {domain.name!r}; it expects {PROGRAM_EXPECTS}", file=sys.stderr)
        return 2

    # 2. The planning task, grounded, and the task context of the search.
    with reading(problem_file):
        lifted_task = duvur.LiftedPlanningTask.from_file(domain, problem_file)
    search_task = duvur.GroundSearchTask(duvur.ground(lifted_task))
    task_context = kr.GroundTaskContext(kr.DomainContext(domain), datasets.GroundTaskSearchContext(search_task, duvur.ExecutionContext()))

    # 3. The reference program: its modules call each other, the entry module first.
    program = kr.ps.ext.dl.ModuleFactory.create_vashe_et_al_icaps2024_program(domain, task_context.domain_context.ext_repository)

    # 4. The search, with a wall-time budget.
    options = kr.ps.ext.GroundModuleProgramSearchOptions()
    options.max_time = timedelta(seconds=60)
    results = kr.ps.ext.find_ground_solution(task_context, program, options)
    if not results.is_successful():
        print(f"no plan: {results.status.name}", file=sys.stderr)
        return 1

    # 5. The plan the search wrote, one PDDL action a line.
    for step in results.plan.labeled_succ_nodes:
        print(step.label)
    return 0


if __name__ == "__main__":
    given = given_files(__doc__, "[DOMAIN.pddl PROBLEM.pddl]", (0, 2))
    sys.exit(main(*(given or [FIXTURES / "blocks4ops" / "domain.pddl", FIXTURES / "blocks4ops" / "p4.pddl"])))
