"""The extended policy repository, its factory, `clear`, and the population order of `kr.ps.ext`."""

import gc

import pytest
from dl_helpers import base_repository, ext_repository, kinds_domain, view_hash
from stale_views import CLEARED
from vurevoz._vurevoz import kr

X = kr.ps.ext


def state(repository, name):
    data = X.MemoryStateData()
    data.name = name
    return repository.get_or_create(data)


def symbol(repository, name):
    data = X.ModuleSymbolData()
    data.name = name
    return repository.get_or_create(data)


def test_the_module_begins_with_the_repository_and_the_name_families_and_ends_with_dl():
    names = [name for name in vars(X) if not name.startswith("_")]
    assert names[:7] == ["Repository", "MemoryStateIndex", "MemoryStateData", "MemoryState", "ModuleSymbolIndex", "ModuleSymbolData", "ModuleSymbol"]
    assert names.index("RepositoryFactory") < names.index("GroundExecutionRepository")
    assert names[-1] == "dl" and X.dl.__doc__ is None
    assert [name for name in vars(X.Repository) if not name.startswith("_")] == ["get_or_create", "clear", "get_index", "get_dl_repository"]


def test_signatures_of_the_repository_and_the_factory():
    assert X.Repository.clear.__nb_signature__[0][0] == "def clear(self) -> None"
    assert X.Repository.get_index.__nb_signature__[0][0] == "def get_index(self) -> int"
    assert X.Repository.get_dl_repository.__nb_signature__[0][0] == "def get_dl_repository(self) -> vurevoz._vurevoz.kr.dl.ext.ConstructorRepository"
    assert X.RepositoryFactory.create.__nb_signature__[0][0] == (
        "def create(self, dl_repository: vurevoz._vurevoz.kr.dl.ext.ConstructorRepository) -> vurevoz._vurevoz.kr.ps.ext.Repository"
    )
    assert [signature[0] for signature in X.Repository.get_or_create.__nb_signature__][:2] == [
        "def get_or_create(self, data: vurevoz._vurevoz.kr.ps.ext.MemoryStateData) -> vurevoz._vurevoz.kr.ps.ext.MemoryState",
        "def get_or_create(self, data: vurevoz._vurevoz.kr.ps.ext.ModuleSymbolData) -> vurevoz._vurevoz.kr.ps.ext.ModuleSymbol",
    ]


def test_a_factory_numbers_its_repositories_from_zero():
    xr = ext_repository()
    factory = X.RepositoryFactory()
    assert [factory.create(xr).get_index(), factory.create(dl_repository=xr).get_index()] == [0, 1]
    assert X.RepositoryFactory().create(xr).get_index() == 0
    assert type(factory.create(xr)) is X.Repository


def test_only_an_ext_constructor_repository_makes_a_repository():
    factory = X.RepositoryFactory()
    for wrong in (None, object(), base_repository(), X.RepositoryFactory().create(ext_repository())):
        with pytest.raises(TypeError):
            factory.create(wrong)
    assert factory.create(ext_repository()).get_index() == 0
    with pytest.raises(TypeError):
        X.Repository()


def test_repositories_share_and_keep_their_constructor_repository_alive():
    xr = ext_repository()
    factory = X.RepositoryFactory()
    first, second = factory.create(xr), factory.create(xr)
    assert first.get_dl_repository() is xr and second.get_dl_repository() is xr
    identity = xr.get_index()
    del xr
    gc.collect()
    kept = first.get_dl_repository()
    assert kept.get_index() == identity and kept is second.get_dl_repository()
    data = kr.dl.ext.ConceptRegisterData()
    data.name = "r"
    assert str(kept.get_or_create(data)) == "r"


def test_domain_context_repositories_take_the_library_numbering():
    domain = kinds_domain()
    first, second = kr.DomainContext(domain).ext_repository, kr.DomainContext(domain).ext_repository
    assert first.get_index() >= 2**63 and second.get_index() >= 2**63 and first.get_index() != second.get_index()
    assert state(first, "m0").get_index().value() == 0


def test_a_fresh_repository_numbers_each_table_from_zero_and_clear_restarts_them():
    repository = X.RepositoryFactory().create(ext_repository())
    assert [state(repository, name).get_index().value() for name in ("m0", "m1", "m0")] == [0, 1, 0]
    assert symbol(repository, "main").get_index().value() == 0
    old = state(repository, "m1")
    repository.clear()
    assert state(repository, "other").get_index().value() == 0
    assert symbol(repository, "other").get_index().value() == 0
    for failing in (str, repr, X.MemoryState.get_name):
        with pytest.raises(IndexError, match="^Symbol index not found in local repository.$"):
            failing(old)
    assert old.get_index().value() == 1 and old == old and hash(old) == view_hash(1, 0)
    assert state(repository, "again").get_index().value() == 1
    for failing in (str, X.MemoryState.get_name, hash, lambda view: view == view):
        with pytest.raises(IndexError, match=CLEARED):
            failing(old)


def test_view_identity_is_the_pair_of_index_and_repository_index():
    xr = ext_repository()
    factory = X.RepositoryFactory()
    first, second = factory.create(xr), factory.create(xr)
    views = [state(repository, "m0") for repository in (first, second)]
    assert hash(views[0]) == view_hash(0, 0) == 511152643220 and hash(views[1]) == view_hash(0, 1)
    assert views[0] != views[1] and views[0] < views[1]
    other = state(X.RepositoryFactory().create(xr), "m0")
    assert other == views[0] and hash(other) == hash(views[0])
