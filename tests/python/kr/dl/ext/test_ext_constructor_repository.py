"""The module `kr.dl.ext`, its `ConstructorRepository` and `ConstructorRepositoryFactory`, and the Ext repositories of domain contexts."""

import gc

import dl_probes as probe
import duvur
import pytest
from dl_helpers import declare, ext_repository, kinds_task
from stale_views import CLEARED
from vurevoz._vurevoz import kr

E = kr.dl.ext


def signatures(function):
    return [line for line in function.__doc__.splitlines() if line]


def test_registration_order():
    declarations = [*(f"{c}Argument" for c in ("Concept", "Role", "Boolean", "Numerical"))]
    registers = ["ConceptRegister", "RoleRegister"]
    expected = ["ConstructorRepository"]
    for group in (declarations, registers):
        expected += [f"{d}{suffix}" for suffix in ("Index", "Identifier", "Data", "") for d in group]
    expected += [f"{c}ConstructorIndex" for c in ("Concept", "Role", "Boolean", "Numerical")]
    expected += ["ConstructorRepositoryFactory", "semantics"]
    assert [name for name in vars(E) if not name.startswith("__")] == expected

    assert [name for name in vars(E.ConstructorRepository) if not name.startswith("__")] == ["get_or_create", "clear", "get_index"]
    ext = "vurevoz._vurevoz.kr.dl.ext"
    assert signatures(E.ConstructorRepository.get_or_create) == [f"get_or_create(self, data: {ext}.{d}Data) -> {ext}.{d}" for d in declarations + registers]
    assert [line.split("(self, ")[1].split(":")[0] for line in signatures(E.ConstructorRepositoryFactory.create)] == [
        "planning_domain",
        "ground_task",
        "lifted_task",
    ]
    assert [name for name in vars(E.ConceptArgumentData) if not name.startswith("__") or name in ("__init__", "__eq__")] == [
        "__init__",
        "index",
        "name",
        "identifier",
        "__eq__",
    ]
    # `Fields` comes from the serialization submodule.
    assert [name for name in vars(E.ConceptArgument) if (not name.startswith("__") and name != "Fields") or name in ("__str__", "__eq__")] == [
        "get_index",
        "get_name",
        "get_identifier",
        "__str__",
        "__eq__",
    ]


def test_factory_takes_planning_domains_and_search_tasks():
    task = kinds_task()
    factory = E.ConstructorRepositoryFactory()
    made = [
        factory.create(task.domain),
        factory.create(duvur.GroundSearchTask(duvur.ground(task))),
        factory.create(lifted_task=duvur.LiftedSearchTask(task)),
        E.ConstructorRepositoryFactory().create(planning_domain=task.domain),
    ]
    assert all(type(repository) is E.ConstructorRepository for repository in made)
    context = kr.DomainContext(task.domain).ext_repository.get_dl_repository()
    assert len({repository.get_index() for repository in [*made, context]}) == 5

    for wrong in (None, task, task.domain.get_domain()):
        with pytest.raises(TypeError):
            factory.create(wrong)
    with pytest.raises(TypeError):
        kr.dl.base.semantics.ConstructorRepositoryFactory().create(duvur.LiftedSearchTask(task))
    with pytest.raises(TypeError):
        E.ConstructorRepository()


@pytest.mark.parametrize("source", ["ground_task", "lifted_task"])
def test_repository_outlives_its_factory_and_task(source):
    task = kinds_task()
    search_task = duvur.GroundSearchTask(duvur.ground(task)) if source == "ground_task" else duvur.LiftedSearchTask(task)
    repository = E.ConstructorRepositoryFactory().create(**{source: search_task})
    del task, search_task
    gc.collect()
    declare(repository, "ConceptArgument", "x")
    assert str(probe.parse_ext('(c_and (c_nominal "a") (c_argument x))', repository)) == '(c_and (c_nominal "a") (c_argument x))'


def test_domain_context_gives_its_ext_repository():
    task = kinds_task()
    context = kr.DomainContext(task.domain)
    repository = context.ext_repository.get_dl_repository()
    assert type(repository) is E.ConstructorRepository and repository is context.ext_repository.get_dl_repository()
    del context
    gc.collect()
    declare(repository, "RoleRegister", "r", 3)
    view = probe.parse_ext('(c_some (r_register r) (c_nominal "b"))', repository)
    assert str(view) == '(c_some (r_register r) (c_nominal "b"))' and view.syntactic_complexity() == 3


def test_clear_keeps_the_identity_and_hands_out_indices_again():
    repository = ext_repository()
    identity = repository.get_index()
    declare(repository, "ConceptRegister", "x")
    texts = ["(c_register x)", "(r_universal)", "(b_nonempty (c_register x))", "(n_count (c_register x))"]
    old = [probe.parse_ext(text, repository) for text in texts]
    repository.clear()
    assert repository.get_index() == identity
    for view in old:
        with pytest.raises(IndexError, match="^Symbol index not found in local repository.$"):
            str(view)
    with pytest.raises(kr.UndefinedSymbolError):
        probe.parse_ext("(c_register x)", repository)
    declare(repository, "ConceptRegister", "y")
    assert [probe.parse_ext(text.replace(" x", " y"), repository).get_index().value() for text in texts] == [0, 0, 0, 0]
    for view in old:
        with pytest.raises(IndexError, match=CLEARED):
            str(view)
