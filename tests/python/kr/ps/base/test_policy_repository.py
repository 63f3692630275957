"""The Base policy repository, its factory, `clear`, and the population order of `kr.ps.base`."""

import gc
import sys

import dl_probes as probe
import pytest
from policy_helpers import FREE, HOLDING, D, P, PolicyTask, S
from stale_views import CLEARED
from vurevoz._vurevoz import kr


@pytest.fixture
def gripper():
    return PolicyTask()


def test_a_factory_numbers_its_repositories_from_zero(gripper):
    factory = P.RepositoryFactory()
    assert [factory.create(gripper.dl).get_index(), factory.create(dl_repository=gripper.dl).get_index()] == [0, 1]
    assert P.RepositoryFactory().create(gripper.dl).get_index() == 0
    assert type(factory.create(gripper.dl)) is P.Repository


def test_only_a_base_constructor_repository_makes_a_repository(gripper):
    factory = P.RepositoryFactory()
    uns = kr.dl.uns.ConstructorRepositoryFactory().create(gripper.domain)
    for wrong in (None, object(), uns, gripper.repository):
        with pytest.raises(TypeError):
            factory.create(wrong)
    with pytest.raises(TypeError):
        P.Repository()


def test_get_dl_repository_returns_the_shared_repository_and_keeps_the_policy_repository_alive(gripper):
    assert P.RepositoryFactory().create(gripper.dl).get_dl_repository() is gripper.dl
    repository = kr.DomainContext(gripper.domain).base_repository
    references = sys.getrefcount(repository)
    dl = repository.get_dl_repository()
    assert type(dl) is S.ConstructorRepository and sys.getrefcount(repository) == references + 1
    del dl
    gc.collect()
    assert sys.getrefcount(repository) == references


def test_the_repository_keeps_its_constructor_repository_alive(gripper):
    repository = P.RepositoryFactory().create(S.ConstructorRepositoryFactory().create(gripper.domain))
    gc.collect()
    data = D.ConcreteBooleanFeatureData()
    data.feature, data.symbol = probe.parse_base(HOLDING, repository.get_dl_repository()).get_index(), "holding"
    assert str(repository.get_or_create(data)).endswith(f"(:expression {HOLDING})\n)")


def test_repositories_of_equal_identity_make_equal_views(gripper):
    first, second = P.RepositoryFactory().create(gripper.dl), P.RepositoryFactory().create(gripper.dl)
    data = D.ConcreteBooleanFeatureData()
    views = [repository.get_or_create(data) for repository in (first, second)]
    assert views[0] == views[1] and hash(views[0]) == hash(views[1])


def test_clear_restarts_every_table_and_old_views_fail_their_look_up(gripper):
    repository = gripper.repository
    repository.clear()
    holding = gripper.feature("Boolean", "holding", HOLDING)
    free = gripper.feature("Numerical", "free", FREE)
    gripper.feature("Numerical", "other", FREE)
    old = gripper.feature("Numerical", "third", FREE)
    assert old.get_index().value() == 2
    repository.clear()
    again = gripper.concrete("Numerical", "free", FREE)
    assert again.get_index().value() == 0
    assert gripper.feature("Boolean", "holding", HOLDING).get_index().value() == 0
    # The old view of index 0 refuses the record made there after the clear, equal as it is.
    with pytest.raises(IndexError, match=CLEARED):
        str(holding)
    with pytest.raises(IndexError, match="^Symbol index not found in local repository.$"):
        str(old)
    assert free.get_index().value() == 0


def test_the_module_holds_the_repository_first_the_factory_after_it_and_dl_last():
    names = [name for name in vars(P) if not name.startswith("_")]
    assert names.index("Repository") < names.index("RepositoryFactory")
    assert names[0] == "Repository" and names[-1] == "dl"
    assert D.__doc__ is None
