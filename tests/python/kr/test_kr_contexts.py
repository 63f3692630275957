"""Domain and task contexts of `kr`, made by the kr library."""

import gc

import _dataset_probe as probe
import duvur
import pytest
from planning_helpers import load
from vurevoz._vurevoz import datasets, kr

LIBRARY_NUMBERS = 2**63


@pytest.fixture
def task():
    return duvur.GroundSearchTask(duvur.ground(load("gripper", "p1.pddl")))


@pytest.fixture
def domain(task):
    return task.get_planning_domain()


def search_context(kind, task=None):
    planning_task = load("gripper", "p1.pddl")
    if kind == "ground":
        return datasets.GroundTaskSearchContext(duvur.GroundSearchTask(duvur.ground(planning_task)), duvur.ExecutionContext())
    return datasets.LiftedTaskSearchContext(duvur.LiftedSearchTask(planning_task), duvur.ExecutionContext())


def test_domain_context_holds_three_policy_repositories(domain):
    context = kr.DomainContext(domain)
    repositories = (context.base_repository, context.ext_repository, context.uns_repository)
    assert [type(r) for r in repositories] == [kr.ps.base.Repository, kr.ps.ext.Repository, kr.uns.Repository]
    indices = [r.get_index() for r in repositories]
    # Numbered apart from the factories' repositories, one after the other:
    # `__init__` does not create a second context.
    assert indices[0] >= LIBRARY_NUMBERS and indices == [indices[0], indices[0] + 1, indices[0] + 2]
    again = kr.DomainContext(domain)
    assert again.base_repository.get_index() == indices[2] + 1
    assert context.base_repository is context.base_repository
    repository = context.base_repository
    repository.clear()
    assert repository.get_index() == indices[0]


def test_repositories_of_a_domain_context_keep_it_alive(domain):
    repository = kr.DomainContext(domain).ext_repository
    gc.collect()
    assert repository.get_index() >= LIBRARY_NUMBERS


def test_uninitialised_domain_context_and_wrong_arguments(domain, task):
    empty = kr.DomainContext.__new__(kr.DomainContext)
    assert type(empty) is kr.DomainContext
    with pytest.warns(RuntimeWarning, match="uninitialized"), pytest.raises(TypeError):
        empty.base_repository
    with pytest.warns(RuntimeWarning, match="uninitialized"), pytest.raises(TypeError):
        kr.GroundTaskContext(empty, search_context("ground"))
    with pytest.raises(TypeError):
        kr.DomainContext(task)
    with pytest.raises(TypeError):
        kr.DomainContext(None)


def test_subclasses_of_the_context_classes(domain):
    class MyDomainContext(kr.DomainContext):
        pass

    class MyTaskContext(kr.LiftedTaskContext):
        pass

    domain_context = MyDomainContext(domain)
    assert type(domain_context) is MyDomainContext and domain_context.uns_repository.get_index() >= LIBRARY_NUMBERS
    task_context = MyTaskContext(domain_context, search_context("lifted"))
    assert type(task_context) is MyTaskContext
    # The same native context, though through the bound class.
    assert task_context.domain_context.base_repository.get_index() == domain_context.base_repository.get_index()


@pytest.mark.parametrize("kind", ["ground", "lifted"])
def test_task_context_members(kind, domain):
    TaskContext = getattr(kr, f"{kind.capitalize()}TaskContext")
    domain_context = kr.DomainContext(domain)
    context = search_context(kind)
    task_context = TaskContext(domain_context, context)
    assert task_context.domain_context is domain_context
    assert task_context.search_context is context
    builder = task_context.dl_builder
    assert type(builder) is kr.dl.base.semantics.Builder and task_context.dl_builder is builder
    denotations = task_context.dl_denotation_repository
    assert type(denotations) is kr.dl.base.semantics.DenotationRepository and denotations.get_index() >= LIBRARY_NUMBERS
    assert type(task_context.execution_repository) is getattr(kr.ps.ext, f"{kind.capitalize()}ExecutionRepository")
    assert type(task_context.execution_builder) is getattr(kr.ps.ext, f"{kind.capitalize()}ExecutionBuilder")
    other = TaskContext(domain_context, context)
    assert other.dl_denotation_repository.get_index() != denotations.get_index()


def test_task_context_keeps_the_contexts_it_was_given_alive(domain):
    domain_context = kr.DomainContext(domain)
    identity, index = id(domain_context), domain_context.base_repository.get_index()
    task_context = kr.GroundTaskContext(domain_context, search_context("ground"))
    del domain_context
    gc.collect()
    kept = task_context.domain_context
    assert id(kept) == identity and kept.base_repository.get_index() == index
    assert task_context.search_context.state_repository.get_initial_state().get_index() == 0


def test_task_contexts_refuse_search_contexts_of_the_other_kind(domain):
    domain_context = kr.DomainContext(domain)
    with pytest.raises(TypeError):
        kr.GroundTaskContext(domain_context, search_context("lifted"))
    with pytest.raises(TypeError):
        kr.LiftedTaskContext(domain_context, search_context("ground"))
    with pytest.raises(TypeError):
        kr.GroundTaskContext(search_context("ground"), domain_context)


def test_execution_and_repository_classes_cannot_be_made_from_python():
    for cls in (
        kr.ps.base.Repository,
        kr.ps.ext.Repository,
        kr.uns.Repository,
        kr.ps.ext.GroundExecutionRepository,
        kr.ps.ext.LiftedExecutionBuilder,
        kr.dl.base.semantics.DenotationRepository,
    ):
        with pytest.raises(TypeError):
            cls()
    assert type(kr.dl.base.semantics.Builder()) is kr.dl.base.semantics.Builder


@pytest.mark.parametrize("kind", ["ground", "lifted"])
def test_the_execution_repository_shares_the_repositories_of_its_contexts(kind, domain):
    TaskContext = getattr(kr, f"{kind.capitalize()}TaskContext")
    domain_context = kr.DomainContext(domain)
    links = getattr(probe, f"{kind}_task_context_links")
    first = links(TaskContext(domain_context, search_context(kind)))
    second = links(TaskContext(domain_context, search_context(kind)))
    assert first[:4] == second[:4] == (True, True, True, True)
    assert second[4] > first[4]


def test_domain_context_families_stand_on_the_domain(domain):
    links = probe.domain_context_links(kr.DomainContext(domain), domain)
    identities = [identity for identity, _, _ in links]
    assert len(set(identities)) == 3 and all(identity < LIBRARY_NUMBERS for identity in identities)
    assert all(resolves and unlayered for _, resolves, unlayered in links)


def test_members_read_from_a_task_context_keep_it_alive(domain):
    task_context = kr.LiftedTaskContext(kr.DomainContext(domain), search_context("lifted"))
    denotations, builder = task_context.dl_denotation_repository, task_context.dl_builder
    index = denotations.get_index()
    del task_context
    gc.collect()
    assert denotations.get_index() == index and type(builder) is kr.dl.base.semantics.Builder
