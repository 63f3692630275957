"""Real competition tasks (one per folder of ../shared/pddl-samples, or the
folder that VUREVOZ_PDDL_SAMPLES names): each loads and grounds, and where its
state space is small the lifted space equals the ground one."""

import pytest
from planning_helpers import SAMPLES, Search, load_folder

FOLDERS = sorted(path.name for path in SAMPLES.iterdir() if path.is_dir()) if SAMPLES.is_dir() else []

pytestmark = pytest.mark.skipif(not FOLDERS, reason=f"no competition samples in {SAMPLES}")


def load_sample(folder):
    return load_folder(SAMPLES / folder)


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
