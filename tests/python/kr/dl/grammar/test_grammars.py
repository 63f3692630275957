"""Grammars, their text form, their views and indices, and the grammar repository with its factory."""

import gc

import duvur
import pytest
from dl_helpers import grammar_repository, kinds_domain, kinds_task, view_hash
from stale_views import CLEARED
from vurevoz._vurevoz import kr

G = kr.dl.base.grammar


@pytest.fixture
def setting():
    return grammar_repository()


def parse(text, setting):
    repository, domain = setting
    return kr.dl.base.parse_grammar(text, domain, repository)


# One alternative per kind text: children in parentheses, non-terminals bare.
KIND_TEXTS = [
    "c_not (c_bot)",
    "c_and (c_top) (c_not A)",
    'c_or (c_atomic_state "cell") (c_atomic_state "visited")',
    'c_atomic_goal "reachable" false',
    'c_atomic_goal "visited" true',
    "c_all R A",
    "c_some (r_universal) (c_top)",
    "c_at_least 4294967295 R",
    "c_at_most 0 R",
    "c_exactly 3 (r_inverse R) A",
    "c_subset R (r_complement R)",
    "c_same_as (r_and R R) (r_or R R)",
    'c_not (c_fillers R "a" "b")',
    "c_fillers (r_universal) ",
    'c_one_of "home" "a"',
    "c_one_of ",
    'c_nominal "home"',
    "r_composition R (r_inverse R)",
    "r_transitive_closure (r_reflexive_transitive_closure R)",
    "r_restriction R (c_top)",
    "r_identity A",
    'r_atomic_state "link"',
    'r_atomic_goal "path" true',
    'b_atomic_state "sunny" false',
    'b_atomic_goal "finished" true',
    "b_nonempty (r_identity (c_bot))",
    "b_nonempty A",
    "n_count R",
    'n_distance A (r_atomic_state "near") (c_top)',
]


def category_of(text):
    return {"c": 0, "r": 1, "b": 2, "n": 3}[text[0]]


def test_kind_texts_through_grammars(setting):
    names = ["A", "R", "B", "N"]
    rules = [[], [], [], []]
    for text in KIND_TEXTS:
        rules[category_of(text)].append(text)
    rules[0].append("A")
    rules[1].append("r_universal")
    printed = "(\n" + "".join(f"    ({name} ({' or '.join(alternatives)}))\n" for name, alternatives in zip(names, rules)) + ")\n"
    reversed_text = "(" + " ".join(f"({name} ({' or '.join(alternatives)}))" for name, alternatives in reversed(list(zip(names, rules)))) + ")"
    grammar = parse(reversed_text, setting)
    assert str(grammar) == printed
    assert repr(grammar) == printed


@pytest.mark.parametrize(
    ("text", "printed"),
    [
        ("()", "(\n)\n"),
        ("((A (c_top)))", "(\n    (A (c_top))\n)\n"),
        ("((A (c_top or c_and A (c_top))))", "(\n    (A (c_top or c_and A (c_top)))\n)\n"),
        ("((A (B or c_bot or (c_not B))) (B (c_top)))", "(\n    (A (B or c_bot or c_not B))\n    (B (c_top))\n)\n"),
    ],
)
def test_grammars_print_their_rules_one_per_line(setting, text, printed):
    grammar = parse(text, setting)
    assert str(grammar) == repr(grammar) == printed
    assert str(parse(printed, setting)) == printed


def test_grammar_views_compare_and_hash_by_index_and_repository(setting):
    repository, _ = setting
    first = parse("((A (c_top)))", setting)
    again = parse("(\n (A ((c_top))))", setting)
    second = parse("((A (c_bot)))", setting)
    assert first == again and hash(first) == hash(again) and first is not again
    assert first.get_index() == G.GrammarIndex(first.get_index().value())
    assert hash(first) == view_hash(first.get_index().value(), repository.get_index())
    assert first != second and first < second and second > first
    other = grammar_repository()
    elsewhere = parse("((A (c_top)))", other)
    assert elsewhere.get_index() == first.get_index() and elsewhere != first
    assert (elsewhere < first) == (other[0].get_index() < repository.get_index())


def test_grammar_index_is_an_index_class():
    assert G.GrammarIndex().value() == 4294967295 and G.GrammarIndex().is_max()
    assert G.GrammarIndex.MAX() == 4294967295 and G.GrammarIndex.max() == G.GrammarIndex()
    assert repr(G.GrammarIndex(7)) == "GrammarIndex(7)" and int(G.GrammarIndex(index=7)) == 7
    assert hash(G.GrammarIndex(7)) == 7 and G.GrammarIndex(3) < G.GrammarIndex(7)
    with pytest.raises(TypeError):
        G.GrammarIndex(-1)


def test_every_repository_has_its_own_identity():
    task = kinds_task()
    factory = G.ConstructorRepositoryFactory()
    first, second = factory.create(task.domain), factory.create(planning_domain=task.domain)
    assert first.get_index() != second.get_index()
    assert type(first) is G.ConstructorRepository
    base = kr.dl.base.semantics.ConstructorRepositoryFactory().create(task.domain)
    assert base.get_index() not in (first.get_index(), second.get_index())


def test_factory_and_repository_refuse_what_they_cannot_take():
    task = kinds_task()
    factory = G.ConstructorRepositoryFactory()
    for wrong in (None, task, duvur.LiftedSearchTask(task), task.domain.get_domain()):
        with pytest.raises(TypeError):
            factory.create(wrong)
    with pytest.raises(TypeError):
        G.ConstructorRepository()


def test_repository_outlives_its_factory():
    planning_domain = kinds_domain()
    repository = G.ConstructorRepositoryFactory().create(planning_domain)
    gc.collect()
    grammar = kr.dl.base.parse_grammar('((A (c_nominal "home")))', planning_domain.get_domain(), repository)
    assert str(grammar) == '(\n    (A (c_nominal "home"))\n)\n'


def test_clear_empties_every_table_and_keeps_the_identity(setting):
    repository, _ = setting
    identity = repository.get_index()
    grammar = parse("((A (c_top or c_some B A)) (B (r_universal)))", setting)
    index = grammar.get_index()
    assert repository.clear() is None
    assert repository.clear() is None
    assert repository.get_index() == identity and grammar.get_index() == index
    with pytest.raises(IndexError, match="^Symbol index not found in local repository.$"):
        str(grammar)
    # Records interned afterwards take the indices from the start again; the old view refuses to
    # read the record that took its index.
    again = parse("((C (c_bot)))", setting)
    assert again.get_index() == index and str(again) == "(\n    (C (c_bot))\n)\n"
    with pytest.raises(IndexError, match=CLEARED):
        str(grammar)
