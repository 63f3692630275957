import duvur
import pytest
from dl_helpers import base_repository
from planning_helpers import load
from serialization_helpers import parse


@pytest.fixture
def repository():
    return base_repository()


@pytest.fixture
def bot(repository):
    return parse("(c_bot)", repository)


@pytest.fixture
def objects(repository):
    """The objects b and a of the fixture task, in this order."""
    return parse('(c_one_of "b" "a")', repository).get_objects()


@pytest.fixture(scope="module")
def tiles():
    """The lifted tiles task and its grounding."""
    task = load("tiles", "p1.pddl")
    return task, duvur.ground(task)
