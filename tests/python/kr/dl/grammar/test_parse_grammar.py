"""`kr.dl.base.parse_grammar`: what it takes, what it returns, and what the result keeps alive."""

import gc

import duvur
import pytest
from dl_helpers import KINDS_PROBLEM, grammar_repository, kinds_domain, kinds_task
from vurevoz._vurevoz import kr

parse_grammar = kr.dl.base.parse_grammar


def test_arguments_convert_only_from_their_own_classes():
    repository, domain = grammar_repository()
    text = "((A (c_top)))"
    for arguments in [
        (b"((A (c_top)))", domain, repository),
        (None, domain, repository),
        (text, None, repository),
        (text, domain, None),
        (text, kinds_task().domain, repository),
        (text, domain, kr.dl.base.semantics.ConstructorRepositoryFactory().create(kinds_task().domain)),
    ]:
        with pytest.raises(TypeError):
            parse_grammar(*arguments)


def test_keyword_arguments_and_str_subclasses_work():
    class Text(str):
        pass

    repository, domain = grammar_repository()
    by_keyword = parse_grammar(repository=repository, description=Text("((A (c_top)))"), domain=domain)
    assert by_keyword == parse_grammar("((A (c_top)))", domain, repository)
    assert type(by_keyword) is kr.dl.base.grammar.Grammar


def test_the_grammar_keeps_its_repository_alive():
    repository, domain = grammar_repository()
    grammars = [parse_grammar("((A (c_not B)) (B (c_top)))", domain, repository) for _ in range(2)]
    del repository, domain
    gc.collect()
    assert all(str(grammar) == "(\n    (A (c_not B))\n    (B (c_top))\n)\n" for grammar in grammars)


def test_the_domain_must_belong_to_the_repository():
    planning_domain = kinds_domain()
    task = duvur.LiftedPlanningTask.from_text(planning_domain, KINDS_PROBLEM)
    repository = kr.dl.base.grammar.ConstructorRepositoryFactory().create(task.domain)
    # The domain's layer is a parent of the task's, whose objects resolve all the same; another
    # reading of the domain has a layer of its own.
    grammar = parse_grammar('((A (c_nominal "a")))', planning_domain.get_domain(), repository)
    assert str(grammar) == '(\n    (A (c_nominal "a"))\n)\n'
    with pytest.raises(ValueError, match="^The constructor repository was made for another PlanningDomain object than the domain given"):
        parse_grammar("((A (c_top)))", kinds_domain().get_domain(), repository)


def test_objects_resolve_where_the_repository_layer_reaches_them():
    alone = kinds_domain()
    repository = kr.dl.base.grammar.ConstructorRepositoryFactory().create(alone)
    assert str(parse_grammar('((A (c_one_of "home")))', alone.get_domain(), repository)) == '(\n    (A (c_one_of "home"))\n)\n'
    with pytest.raises(kr.UndefinedSymbolError, match="^Undefined object 'a'.$"):
        parse_grammar('((A (c_one_of "a" "home")))', alone.get_domain(), repository)
