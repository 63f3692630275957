"""The normal-form `ConstructorRepository` and its factory."""

import gc

import pytest
from dl_helpers import grammar_repository, kinds_domain, kinds_task
from stale_views import CLEARED
from vurevoz._vurevoz import kr

N = kr.dl.base.cnf_grammar


def test_repositories_come_from_the_factory_each_with_its_own_identity():
    task = kinds_task()
    factory = N.ConstructorRepositoryFactory()
    first, second = factory.create(task.domain), factory.create(planning_domain=task.domain)
    assert type(first) is N.ConstructorRepository and first.get_index() != second.get_index()
    others = [kr.dl.base.grammar.ConstructorRepositoryFactory().create(task.domain), kr.dl.base.semantics.ConstructorRepositoryFactory().create(task.domain)]
    assert not {first.get_index(), second.get_index()} & {other.get_index() for other in others}
    assert len({N.ConstructorRepository, kr.dl.base.grammar.ConstructorRepository, kr.dl.base.semantics.ConstructorRepository}) == 3


def test_factory_and_repository_refuse_what_they_cannot_take():
    task = kinds_task()
    factory = N.ConstructorRepositoryFactory()
    for wrong in (None, task, task.domain.get_domain(), kr.dl.base.grammar.ConstructorRepositoryFactory().create(task.domain)):
        with pytest.raises(TypeError):
            factory.create(wrong)
    with pytest.raises(TypeError):
        N.ConstructorRepository()
    with pytest.raises(TypeError):
        N.ConstructorRepositoryFactory(task.domain)


def test_repository_outlives_its_factory_and_planning_domain():
    planning_domain = kinds_domain()
    repository = N.ConstructorRepositoryFactory().create(planning_domain)
    grammars, domain = grammar_repository(planning_domain)
    feature_grammar = kr.dl.base.parse_grammar('((a (c_nominal "home")))', domain, grammars)
    del planning_domain, domain
    gc.collect()
    assert str(N.translate(feature_grammar, repository)) == '(\n    (a (c_nominal "home"))\n)\n'


def test_clear_empties_every_table_and_keeps_the_identity():
    planning_domain = kinds_task().domain
    repository = N.ConstructorRepositoryFactory().create(planning_domain)
    grammars, domain = grammar_repository(planning_domain)
    identity = repository.get_index()
    assert repository.clear() is None and repository.get_index() == identity
    grammar = N.translate(kr.dl.base.parse_grammar("((a (c_some (r_universal) b)) (b (c_top or a)))", domain, grammars), repository)
    index = grammar.get_index()
    repository.clear()
    repository.clear()
    assert repository.get_index() == identity and grammar.get_index() == index
    with pytest.raises(IndexError, match="^Symbol index not found in local repository.$"):
        str(grammar)
    # Records interned afterwards take the indices from the start again; the old view refuses to
    # read the record that took its index.
    again = N.translate(kr.dl.base.parse_grammar("((c (c_bot)))", domain, grammars), repository)
    assert again.get_index() == index and str(again) == "(\n    (c (c_bot))\n)\n"
    with pytest.raises(IndexError, match=CLEARED):
        str(grammar)
