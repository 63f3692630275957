"""The colour repository and its factory."""

import gc

import _color_probe as probe
import duvur
import pytest
from planning_helpers import PDDL, load
from vurevoz._vurevoz import datasets


def domain():
    return duvur.PlanningDomain.from_file(str(PDDL / "gripper" / "domain.pddl"))


def ground_task():
    return duvur.GroundSearchTask(duvur.ground(load("gripper", "p1.pddl")))


def lifted_task():
    return duvur.LiftedSearchTask(load("gripper", "p1.pddl"))


def test_a_factory_numbers_its_repositories_across_all_three_overloads():
    factory = datasets.ColorRepositoryFactory()
    repositories = [factory.create(domain()), factory.create(ground_task()), factory.create(lifted_task())]
    assert [probe.identity(r) for r in repositories] == [0, 1, 2]
    assert all(type(r) is datasets.ColorRepository and r.num_colors == 0 for r in repositories)
    assert probe.identity(datasets.ColorRepositoryFactory().create(domain())) == 0
    assert probe.identity(factory.create(domain())) == 3


def test_create_refuses_other_objects_and_the_repository_class_has_no_constructor():
    factory = datasets.ColorRepositoryFactory()
    for argument in (None, 1, load("gripper", "p1.pddl"), factory):
        with pytest.raises(TypeError):
            factory.create(argument)
    with pytest.raises(TypeError):
        datasets.ColorRepository()
    # A refused call takes no identity.
    assert probe.identity(factory.create(domain())) == 0


def test_a_repository_keeps_the_planning_symbols_of_its_domain_or_task_alive():
    factory = datasets.ColorRepositoryFactory()
    planning_domain, task = domain(), ground_task()
    by_domain, by_task = factory.create(planning_domain), factory.create(task)
    domain_symbols, task_symbols = probe.symbols_identity(by_domain), probe.symbols_identity(by_task)
    assert domain_symbols != task_symbols
    del planning_domain, task
    gc.collect()
    assert (probe.symbols_identity(by_domain), probe.symbols_identity(by_task)) == (domain_symbols, task_symbols)
    assert by_domain.num_colors == 0
