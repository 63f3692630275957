"""The Uns constructor repository, its factory, and the one a domain context holds."""

import gc

import dl_probes as probe
import duvur
import pytest
from dl_helpers import blocks_task, uns_repository
from planning_helpers import PDDL
from stale_views import CLEARED
from vurevoz._vurevoz import kr

U = kr.dl.uns


@pytest.fixture
def task():
    return blocks_task()


def test_factory_creates_from_a_domain_and_from_both_search_tasks(task):
    factory = U.ConstructorRepositoryFactory()
    ground = duvur.GroundSearchTask(duvur.ground(task))
    lifted = duvur.LiftedSearchTask(task)
    repositories = [
        factory.create(task.domain),
        factory.create(planning_domain=task.domain),
        factory.create(ground),
        factory.create(ground_task=ground),
        factory.create(lifted),
        factory.create(lifted_task=lifted),
    ]
    assert all(type(r) is U.ConstructorRepository for r in repositories)
    assert len({r.get_index() for r in repositories}) == len(repositories)
    # Each resolves the task's objects through its formalism layer.
    for repository in repositories:
        assert str(probe.parse_uns('(n_count (c_one_of "a" "c"))', repository)) == '(n_count (c_one_of "a" "c"))'


def test_factory_and_repository_refuse_what_they_cannot_take(task):
    factory = U.ConstructorRepositoryFactory()
    for wrong in (object(), None, task, task.domain.get_domain(), kr.dl.base.semantics.ConstructorRepositoryFactory()):
        with pytest.raises(TypeError):
            factory.create(wrong)
    with pytest.raises(TypeError):
        factory.create(lifted_task=duvur.GroundSearchTask(duvur.ground(task)))
    with pytest.raises(TypeError):
        U.ConstructorRepository()
    with pytest.raises(TypeError):
        U.ConstructorRepositoryFactory(task)


def test_repository_outlives_its_factory_and_its_task():
    repository = U.ConstructorRepositoryFactory().create(duvur.LiftedSearchTask(blocks_task()))
    gc.collect()
    view = probe.parse_uns('(b_nonempty (c_nominal "b"))', repository)
    del repository
    gc.collect()
    assert str(view) == '(b_nonempty (c_nominal "b"))'


def test_objects_resolve_where_the_formalism_layer_reaches_them():
    domain_only = uns_repository(duvur.PlanningDomain.from_file(str(PDDL / "blocks4ops" / "domain.pddl")))
    with pytest.raises(kr.UndefinedSymbolError, match="^Undefined object 'a'.$"):
        probe.parse_uns('(c_nominal "a")', domain_only)
    assert str(probe.parse_uns('(b_atomic_goal "handempty" true)', domain_only)) == '(b_atomic_goal "handempty" true)'


def test_clear_keeps_the_identity_and_hands_out_indices_again():
    repository = uns_repository()
    identity = repository.get_index()
    texts = ["(c_top)", "(r_universal)", "(b_not (b_const true))", "(n_add (n_const 1) (n_const 2))"]
    old = [probe.parse_uns(text, repository) for text in texts]
    indices = [view.get_index() for view in old]
    assert repository.clear() is None
    assert repository.clear() is None
    assert repository.get_index() == identity
    for view, index in zip(old, indices):
        assert view.get_index() == index and view == view and isinstance(hash(view), int)
        with pytest.raises(IndexError, match="^Symbol index not found in local repository.$"):
            str(view)
        with pytest.raises(IndexError, match="^Symbol index not found in local repository.$"):
            view.syntactic_complexity()
    for text in ["(c_bot)", "(r_universal)", "(b_const false)", "(n_const 7)"]:
        assert probe.parse_uns(text, repository).get_index().value() == 0
    # An old view refuses the record that took its index since, and names none where none did.
    for view in old[:2]:
        with pytest.raises(IndexError, match=CLEARED):
            str(view)
    assert old[2].get_index().value() == 1
    with pytest.raises(IndexError, match="^Symbol index not found in local repository.$"):
        str(old[2])


def test_domain_contexts_reach_their_constructor_repository(task):
    context = kr.DomainContext(task.domain)
    policies = context.uns_repository
    constructors = policies.get_dl_repository()
    assert type(constructors) is U.ConstructorRepository
    assert constructors is policies.get_dl_repository()
    assert "(self) -> vurevoz._vurevoz.kr.dl.uns.ConstructorRepository" in type(policies).get_dl_repository.__doc__

    made = [U.ConstructorRepositoryFactory().create(task.domain).get_index() for _ in range(2)]
    others = [kr.DomainContext(task.domain).uns_repository.get_dl_repository().get_index() for _ in range(2)]
    bases = [context.base_repository.get_dl_repository().get_index()]
    assert len({constructors.get_index(), *made, *others, *bases}) == 6

    del context, policies
    gc.collect()
    view = probe.parse_uns('(n_lt (n_count (c_atomic_goal "clear" true)) (n_const 3))', constructors)
    assert str(view) == '(n_lt (n_count (c_atomic_goal "clear" true)) (n_const 3))'
