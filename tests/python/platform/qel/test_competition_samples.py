"""Real competition tasks (one per folder of ../shared/pddl-samples, or the
folder that VUREVOZ_PDDL_SAMPLES names): each loads and grounds, and where its
state space is small the lifted space equals the ground one."""

import os
from pathlib import Path

import duvur
import pytest
from planning_helpers import Search

SAMPLES = Path(os.environ.get("VUREVOZ_PDDL_SAMPLES", Path(__file__).resolve().parents[4].parent / "shared" / "pddl-samples"))
FOLDERS = sorted(path.name for path in SAMPLES.iterdir() if path.is_dir()) if SAMPLES.is_dir() else []

pytestmark = pytest.mark.skipif(not FOLDERS, reason=f"no competition samples in {SAMPLES}")


def load_sample(folder):
    files = sorted((SAMPLES / folder).glob("*.pddl"))
    domain_file = next(path for path in files if path.name.startswith("domain"))
    problem_file = next(path for path in files if not path.name.startswith("domain"))
    return duvur.LiftedPlanningTask.from_file(duvur.PlanningDomain.from_file(str(domain_file)), str(problem_file))


@pytest.mark.parametrize("folder", FOLDERS)
def test_every_sample_loads_and_grounds(folder):
    search = Search(load_sample(folder), "ground")
    assert search.successors(search.initial())


# (folder, states, transitions) of the samples small enough to explore here.
SMALL_SPACES = [
    ("miconic-simpleadl", 6, 12),
    ("storage", 7, 12),
    ("zenotravel", 336, 2208),
    ("recharging-robots-opt23-adl", 4932, 14608),
    ("psr-middle", 8032, 55264),
]


@pytest.mark.parametrize("folder, num_states, num_transitions", SMALL_SPACES)
def test_lifted_spaces_equal_ground_ones(folder, num_states, num_transitions):
    if folder not in FOLDERS:
        pytest.skip(f"{folder} is not among the samples")
    task = load_sample(folder)
    ground_states, ground_transitions = Search(task, "ground").explore()
    assert (ground_states, sum(ground_transitions.values())) == (num_states, num_transitions)
    assert Search(task, "lifted").explore() == (ground_states, ground_transitions)
