"""The Uns policy repository, its factory, `clear`, and the population order of `kr.uns` and `kr.uns.dl`."""

import pytest
from classifier_helpers import CARRY, UC, UD, S, U, UnsPolicyTask
from vurevoz._vurevoz import kr


@pytest.fixture
def gripper():
    return UnsPolicyTask()


def test_a_factory_numbers_its_repositories_from_zero(gripper):
    factory = U.RepositoryFactory()
    assert [factory.create(gripper.dl).get_index(), factory.create(dl_repository=gripper.dl).get_index()] == [0, 1]
    assert U.RepositoryFactory().create(gripper.dl).get_index() == 0
    assert type(factory.create(gripper.dl)) is U.Repository


def test_only_an_uns_constructor_repository_makes_a_repository(gripper):
    factory = U.RepositoryFactory()
    base = S.ConstructorRepositoryFactory().create(gripper.domain)
    for wrong in (None, object(), base, gripper.repository):
        with pytest.raises(TypeError):
            factory.create(wrong)
    with pytest.raises(TypeError):
        U.Repository()


def test_get_dl_repository_returns_the_shared_repository(gripper):
    assert gripper.repository.get_dl_repository() is gripper.dl
    assert type(gripper.dl) is UC.ConstructorRepository


def test_clear_keeps_the_identity_and_restarts_the_tables(gripper):
    factory = U.RepositoryFactory()
    factory.create(gripper.dl)
    gripper.repository = factory.create(gripper.dl)
    gripper.feature("p", CARRY)
    old = gripper.feature("q", "(b_const true)")
    assert old.get_index().value() == 1
    gripper.repository.clear()
    assert gripper.repository.get_index() == 1
    assert gripper.feature("t", "(b_const true)").get_index().value() == 0
    with pytest.raises(IndexError, match="^Symbol index not found in local repository.$"):
        str(old)


def test_the_members_of_kr_uns_and_kr_uns_dl_in_order():
    names = [name for name in vars(U) if not name.startswith("_")]
    assert names[0] == "Repository" and names[-2:] == ["RepositoryFactory", "dl"]
    assert [name for name in vars(UD) if not name.startswith("_")][:6] == [
        "BooleanFeatureIndex",
        "ConcreteBooleanFeatureIndex",
        "BooleanFeatureData",
        "ConcreteBooleanFeatureData",
        "BooleanFeature",
        "ConcreteBooleanFeature",
    ]
    assert UD.__doc__ is None
    overloads = U.Repository.get_or_create.__doc__
    assert overloads.count("get_or_create(") == 2
    assert overloads.index("BooleanFeatureData") < overloads.index("ConcreteBooleanFeatureData")
    assert [name for name in vars(U.Repository) if not name.startswith("_")] == ["clear", "get_index", "get_dl_repository", "get_or_create"]


def test_the_domain_contexts_repository_holds_features_and_classifiers(gripper):
    repository = kr.DomainContext(gripper.domain).uns_repository
    assert type(repository) is U.Repository and repository.get_index() >= 2**63
    gripper.repository, gripper.dl = repository, repository.get_dl_repository()
    assert gripper.feature("p", CARRY).get_index().value() == 0
    assert UD.ClassifierFactory.create_empty(repository).get_index().value() == 0
