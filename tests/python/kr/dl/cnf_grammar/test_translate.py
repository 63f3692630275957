"""`translate`: feature grammars rewritten into normal form, and the normal-form grammars' views and text."""

import gc

import pytest
from dl_helpers import grammar_repository, kinds_domain, kinds_task, view_hash
from vurevoz._vurevoz import kr

G = kr.dl.base.grammar
N = kr.dl.base.cnf_grammar
FEROLT = G.GrammarSpecification.FEROLT_ET_AL_AAAI2021


@pytest.fixture
def setting():
    """A grammar repository, the domain view to parse for and a normal-form repository, all over one layer."""
    planning_domain = kinds_task().domain
    repository, domain = grammar_repository(planning_domain)
    return repository, domain, N.ConstructorRepositoryFactory().create(planning_domain)


def translated(text, setting):
    repository, domain, normal_form = setting
    return N.translate(kr.dl.base.parse_grammar(text, domain, repository), normal_form)


def lines(*rules):
    return "(\n" + "".join(f"    {rule}\n" for rule in rules) + ")\n"


@pytest.mark.parametrize(
    ("feature_grammar", "normal_form"),
    [
        ("()", lines()),
        ("((a (c_not b or b)))", lines("(a (c_not b))", "(a (b))")),
        # Groups print derivation rules (concept, role, boolean, numerical), then substitutions, whatever the input order.
        (
            "((n (m or n_count r)) (m (n_distance a r a)) (p (q or b_nonempty a)) (r (s or r_universal)) (a (c or c_top)))",
            lines(
                "(a (c_top))",
                "(r (r_universal))",
                "(p (b_nonempty a))",
                "(n (n_count r))",
                "(m (n_distance a r a))",
                "(a (c))",
                "(r (s))",
                "(p (q))",
                "(n (m))",
            ),
        ),
        # A nested constructor becomes a non-terminal named by its text, derived by a rule of its own.
        ("((a (c_and (c_top) b)))", lines("(a (c_and (c_top) b))", "((c_top) (c_top))")),
        # Equal sub-expressions share one non-terminal and one rule, across rules and categories.
        (
            "((a (c_or (c_top) (c_top) or c_some (r_inverse (r_universal)) (c_top))) (n (n_count (r_universal))))",
            lines(
                "(a (c_or (c_top) (c_top)))",
                "(a (c_some (r_inverse (r_universal)) (c_top)))",
                "((c_top) (c_top))",
                "((r_inverse (r_universal)) (r_inverse (r_universal)))",
                "((r_universal) (r_universal))",
                "(n (n_count (r_universal)))",
            ),
        ),
        (
            '((a (c_not (c_and (c_atomic_state "cell") (c_one_of )))))',
            lines(
                '(a (c_not (c_and (c_atomic_state "cell") (c_one_of ))))',
                '((c_and (c_atomic_state "cell") (c_one_of )) (c_and (c_atomic_state "cell") (c_one_of )))',
                '((c_atomic_state "cell") (c_atomic_state "cell"))',
                "((c_one_of ) (c_one_of ))",
            ),
        ),
        ("((a (a or c_top or a)))", lines("(a (c_top))", "(a (a))")),
    ],
)
def test_translation_gives_the_two_rule_shapes(setting, feature_grammar, normal_form):
    grammar = translated(feature_grammar, setting)
    assert str(grammar) == repr(grammar) == normal_form
    assert type(grammar) is N.Grammar and type(grammar.get_index()) is N.GrammarIndex


def test_translating_again_gives_the_same_grammar(setting):
    repository, domain, normal_form = setting
    feature_grammar = kr.dl.base.parse_grammar("((a (c_and (c_top) b)) (b (c_bot)))", domain, repository)
    first = N.translate(feature_grammar, normal_form)
    second = N.translate(grammar=feature_grammar, repository=normal_form)
    assert first == second and hash(first) == hash(second) and first is not second
    assert hash(first) == view_hash(first.get_index().value(), normal_form.get_index())
    other = N.translate(kr.dl.base.parse_grammar("((b (c_bot)))", domain, repository), normal_form)
    assert other != first and str(other) == lines("(b (c_bot))")


def test_equal_indices_in_two_repositories_are_unequal_views():
    first_setting, second_setting = (
        (lambda planning_domain: (*grammar_repository(planning_domain), N.ConstructorRepositoryFactory().create(planning_domain)))(kinds_task().domain)
        for _ in range(2)
    )
    first, second = translated("((a (c_top)))", first_setting), translated("((a (c_top)))", second_setting)
    assert first.get_index() == second.get_index() and first != second
    assert (first < second) == (first_setting[2].get_index() < second_setting[2].get_index())


def test_reference_grammars_translate(setting):
    repository, domain, normal_form = setting
    description = G.GrammarFactory.create_description(FEROLT, domain)
    grammar = N.translate(G.GrammarFactory.create(FEROLT, domain, repository), normal_form)
    # One line per alternative, which reads the same since a nested constructor's
    # non-terminal prints as its text, then one per nested constructor.
    expected = []
    for line in description.splitlines()[1:-1]:
        name, alternatives = line.strip()[1:-2].split(" (", 1)
        expected += [f"    ({name} ({alternative}))" for alternative in alternatives.split(" or ")]
    printed = str(grammar).splitlines()
    assert printed[0] == "(" and printed[-1] == ")"
    nested = [line for line in printed[1:-1] if line not in expected]
    assert sorted(set(printed[1:-1]) - set(nested)) == sorted(expected) and nested
    assert all(line.startswith("    ((") and " or " not in line for line in nested)
    assert nested == ["    ((r_inverse role_primitive) (r_inverse role_primitive))"]
    assert printed.index("    (concept (concept_primitive))") > printed.index("    (numerical (n_distance concept role concept))")


def test_result_keeps_the_normal_form_repository_alive(setting):
    repository, domain, normal_form = setting
    grammar = translated("((a (c_top or b)))", setting)
    del normal_form, setting
    gc.collect()
    assert str(grammar) == lines("(a (c_top))", "(a (b))")


def test_translate_refuses_what_it_cannot_take(setting):
    repository, domain, normal_form = setting
    feature_grammar = kr.dl.base.parse_grammar("((a (c_top)))", domain, repository)
    grammar = N.translate(feature_grammar, normal_form)
    for wrong_grammar, wrong_repository in ((grammar, normal_form), (None, normal_form), (feature_grammar, None), (feature_grammar, repository)):
        with pytest.raises(TypeError):
            N.translate(wrong_grammar, wrong_repository)
    with pytest.raises(TypeError):
        N.Grammar()
    elsewhere = N.ConstructorRepositoryFactory().create(kinds_domain())
    with pytest.raises(ValueError, match="^The normal-form constructor repository was made for another PlanningDomain object than the feature grammar's"):
        N.translate(feature_grammar, elsewhere)
    with pytest.raises(ValueError):
        N.translate(kr.dl.base.parse_grammar("()", domain, repository), elsewhere)


def test_a_stale_feature_grammar_fails_and_interns_nothing(setting):
    repository, domain, normal_form = setting
    stale = kr.dl.base.parse_grammar("((a (c_not (c_top))))", domain, repository)
    repository.clear()
    with pytest.raises(IndexError, match="^Symbol index not found in local repository.$"):
        N.translate(stale, normal_form)
    assert translated("((a (c_bot)))", setting).get_index() == N.GrammarIndex(0)
