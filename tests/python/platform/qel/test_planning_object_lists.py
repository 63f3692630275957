"""Stored object lists of planning domains and tasks read as lists of duvur's object views."""

import gc

import _object_list_probe as probe
import duvur
import pytest
from planning_helpers import PDDL, load

FIXTURES = [("gripper", "p1.pddl"), ("features", "p1.pddl"), ("blocks3ops", "p3.pddl")]


def planning_task(domain_name, problem_file, kind):
    lifted = load(domain_name, problem_file)
    return duvur.ground(lifted) if kind == "ground" else lifted


@pytest.mark.parametrize("kind", ["lifted", "ground"])
@pytest.mark.parametrize("domain_name, problem_file", FIXTURES)
def test_constants_then_task_objects_in_order(domain_name, problem_file, kind):
    task = planning_task(domain_name, problem_file, kind)
    constants = probe.constants_of(task.domain)
    objects = probe.objects_of(task)
    assert all(type(o) is duvur.formalism.Object for o in constants + objects)
    assert [o.get_index() for o in constants] == list(range(len(task.domain.get_constants())))
    assert [o.get_index() for o in objects] == list(range(len(constants), len(task.get_objects())))
    assert [o.get_name() for o in constants + objects] == task.get_objects()
    assert [repr(o) for o in objects] == task.get_objects()[len(constants) :]


def test_constants_are_the_same_objects_through_a_task_and_through_its_domain():
    domain = duvur.PlanningDomain.from_file(str(PDDL / "gripper" / "domain.pddl"))
    first = duvur.LiftedPlanningTask.from_file(domain, str(PDDL / "gripper" / "p1.pddl"))
    second = duvur.LiftedPlanningTask.from_file(domain, str(PDDL / "gripper" / "p2.pddl"))
    constants = probe.constants_of(domain)
    assert [o.get_name() for o in constants] == ["left", "right"]
    assert probe.constants_of(first.domain) == constants == probe.constants_of(second.domain)
    # Task objects of two problems share numbers but not their layer.
    first_objects, second_objects = probe.objects_of(first), probe.objects_of(second)
    assert first_objects[0].get_index() == second_objects[0].get_index() == len(constants)
    assert first_objects[0] != second_objects[0]
    assert not set(first_objects) & set(constants)


def test_every_call_returns_a_fresh_list():
    task = load("gripper", "p1.pddl")
    first, second = probe.objects_of(task), probe.objects_of(task)
    assert first is not second and first == second
    first.clear()
    assert probe.objects_of(task) == second


@pytest.mark.parametrize("kind", ["lifted", "ground"])
def test_objects_keep_their_repository_alive_after_the_task_is_dropped(kind):
    task = planning_task("gripper", "p2.pddl", kind)
    names = task.get_objects()
    objects = probe.objects_of(task)
    constants = probe.constants_of(task.domain)
    del task
    gc.collect()
    # New layers reuse what a freed repository would have released.
    others = [planning_task("spanner", "p1.pddl", kind) for _ in range(3)]
    assert [o.get_name() for o in constants + objects] == names
    assert [o.get_index() for o in constants + objects] == list(range(len(names)))
    del others


def test_signatures_name_duvurs_object_class_as_the_element_type():
    for function in (probe.constants_of, probe.objects_of):
        for signature, *_ in function.__nb_signature__:
            assert signature.endswith("-> list[duvur._duvur.formalism.Object]")


@pytest.mark.parametrize("count", [0, 1, 3])
def test_sequences_of_duvurs_object_indices_convert_to_stored_lists(count):
    indices = [duvur.formalism.ObjectIndex(i) for i in (4, 0, 4)[:count]]
    assert probe.echo_object_indices(indices) == indices
    assert probe.echo_object_indices(tuple(indices)) == indices


@pytest.mark.parametrize("sequence", [[duvur.formalism.ObjectIndex(1), None], [1], "a", None])
def test_sequences_of_other_items_do_not_match(sequence):
    with pytest.raises(TypeError):
        probe.echo_object_indices(sequence)
