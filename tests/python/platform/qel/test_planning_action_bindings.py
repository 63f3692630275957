"""Action bindings of the tasks of one domain name rows of their own task only."""

import _dataset_probe as labels
import duvur
import pytest
from planning_helpers import PDDL, Search
from vurevoz._vurevoz import datasets


def applicable_actions(search):
    """{action text: action binding} in the initial state."""
    return {str(action): action for action in search.generator.get_applicable_actions(search.initial())}


def same_problem_twice():
    domain = duvur.PlanningDomain.from_file(str(PDDL / "gripper" / "domain.pddl"))
    return [duvur.LiftedPlanningTask.from_file(domain, str(PDDL / "gripper" / "p2.pddl")) for _ in range(2)]


@pytest.mark.parametrize("kind", ["lifted", "ground"])
def test_equal_actions_of_two_tasks_of_one_domain_have_different_bindings(kind):
    ours, theirs = (applicable_actions(Search(task, kind)) for task in same_problem_twice())
    assert ours.keys() == theirs.keys() and ours
    for text, action in ours.items():
        other = theirs[text]
        assert action.get_relation() == other.get_relation()
        assert action.get_row() != other.get_row()
        assert action.get_object_names() == other.get_object_names()
        label = labels.edge_label(action, 1.0)
        assert type(label) is datasets.StateGraphEdgeLabel and label != labels.edge_label(other, 1.0)
    assert not {a.get_row() for a in ours.values()} & {a.get_row() for a in theirs.values()}


def test_the_lifted_and_the_ground_task_of_one_problem_share_their_bindings():
    task = same_problem_twice()[0]
    lifted, ground = applicable_actions(Search(task, "lifted")), applicable_actions(Search(task, "ground"))
    assert {text: a.get_index() for text, a in lifted.items()} == {text: a.get_index() for text, a in ground.items()}
