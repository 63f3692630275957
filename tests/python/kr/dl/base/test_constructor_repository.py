"""The Base constructor repository, its factory, and the constructor repositories of the domain contexts."""

import gc

import dl_probes as probe
import duvur
import pytest
from dl_helpers import base_repository, kinds_task
from stale_views import CLEARED
from vurevoz._vurevoz import kr

S = kr.dl.base.semantics


@pytest.fixture
def task():
    return kinds_task()


def test_every_repository_has_its_own_identity(task):
    factory = S.ConstructorRepositoryFactory()
    first, second = factory.create(task.domain), factory.create(planning_domain=task.domain)
    other = S.ConstructorRepositoryFactory().create(task.domain)
    indices = [first.get_index(), second.get_index(), other.get_index()]
    assert len(set(indices)) == 3
    assert type(first) is S.ConstructorRepository


def test_factory_and_repository_refuse_what_they_cannot_take(task):
    factory = S.ConstructorRepositoryFactory()
    for wrong in (task, duvur.LiftedSearchTask(task), task.domain.get_domain(), None):
        with pytest.raises(TypeError):
            factory.create(wrong)
    with pytest.raises(TypeError):
        S.ConstructorRepository()


def test_repository_outlives_its_factory_and_keeps_its_domain(task):
    repository = S.ConstructorRepositoryFactory().create(kinds_task().domain)
    gc.collect()
    assert str(probe.parse_base('(c_nominal "a")', repository)) == '(c_nominal "a")'


def test_parsed_views_keep_their_repository_alive():
    view = probe.parse_base("(r_inverse (r_universal))", base_repository())
    gc.collect()
    assert str(view) == "(r_inverse (r_universal))"


def test_clear_keeps_the_identity_and_hands_out_indices_again():
    repository = base_repository()
    identity = repository.get_index()
    texts = ["(c_top)", "(c_not (c_top))", "(r_universal)", '(b_atomic_state "sunny" true)', "(n_count (c_top))"]
    old = [probe.parse_base(text, repository) for text in texts]
    indices = [view.get_index() for view in old]
    assert repository.clear() is None
    assert repository.clear() is None
    assert repository.get_index() == identity
    for view, index in zip(old, indices):
        assert view.get_index() == index and view == view and isinstance(hash(view), int)
        with pytest.raises(IndexError, match="^Symbol index not found in local repository.$"):
            str(view)
    # Each table starts again at index 0.
    for text in ["(r_universal)", '(b_atomic_state "sunny" true)', "(n_count (c_top))"]:
        assert probe.parse_base(text, repository).get_index().value() == 0
    # Index 0 of the concepts names a record again, which the old view refuses to read.
    with pytest.raises(IndexError, match=CLEARED):
        str(old[0])


def test_a_failed_parse_interns_nothing():
    repository = base_repository()
    with pytest.raises(kr.UndefinedSymbolError):
        probe.parse_base('(c_and (c_not (c_top)) (c_nominal "nowhere"))', repository)
    assert probe.parse_base("(c_bot)", repository).get_index().value() == 0


def test_domain_contexts_give_their_constructor_repositories(task):
    context = kr.DomainContext(task.domain)
    base = context.base_repository.get_dl_repository()
    assert type(base) is S.ConstructorRepository
    assert base is context.base_repository.get_dl_repository()
    assert type(context.ext_repository.get_dl_repository()) is kr.dl.ext.ConstructorRepository
    assert type(context.uns_repository.get_dl_repository()) is kr.dl.uns.ConstructorRepository

    made = [S.ConstructorRepositoryFactory().create(task.domain).get_index() for _ in range(2)]
    others = [kr.DomainContext(task.domain).base_repository.get_dl_repository().get_index() for _ in range(2)]
    assert len({base.get_index(), *made, *others}) == 5

    del context
    gc.collect()
    view = probe.parse_base('(c_some (r_atomic_state "link") (c_nominal "b"))', base)
    assert str(view) == '(c_some (r_atomic_state "link") (c_nominal "b"))'
