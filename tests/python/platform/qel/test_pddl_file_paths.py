"""The file readers take a path as Python's file functions do: a str or an os.PathLike."""

from pathlib import Path

import duvur
import pytest
from planning_helpers import PDDL


class FsPath:
    """An os.PathLike that is no pathlib.Path."""

    def __init__(self, path):
        self.path = path

    def __fspath__(self):
        return self.path


@pytest.mark.parametrize("as_path", [str, Path, lambda path: FsPath(str(path))], ids=["str", "pathlib.Path", "os.PathLike"])
def test_both_readers_take_a_str_or_an_os_pathlike(as_path):
    domain = duvur.PlanningDomain.from_file(as_path(PDDL / "gripper" / "domain.pddl"))
    task = duvur.LiftedPlanningTask.from_file(domain, as_path(PDDL / "gripper" / "p1.pddl"))
    assert (domain.name, domain.path) == ("gripper", str(PDDL / "gripper" / "domain.pddl"))
    assert (task.name, task.path) == ("gripper-1", str(PDDL / "gripper" / "p1.pddl"))
