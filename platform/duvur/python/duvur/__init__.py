# fmt: off
# The example keeps its indentation: it reads as a block in help().
"""Planning domains and tasks from PDDL: the Python face of the planning library.

    domain = duvur.PlanningDomain.from_file("domain.pddl")
    lifted = duvur.LiftedPlanningTask.from_file(domain, "problem.pddl")
    task = duvur.GroundSearchTask(duvur.ground(lifted))
    repository = duvur.GroundStateRepository(task)
    generator = duvur.GroundSuccessorGenerator(task, duvur.ExecutionContext())
    start = repository.get_initial_state()
    successors = generator.get_labeled_successor_nodes(duvur.GroundNode(start))
"""
# fmt: on

import sys as _sys

from ._duvur import *  # noqa: F401,F403  the planning library's classes
from ._duvur import formalism

# The extension names its submodule duvur._duvur.formalism; it is imported as
# duvur.formalism, as the package's attribute.
_sys.modules[f"{__name__}.formalism"] = formalism
