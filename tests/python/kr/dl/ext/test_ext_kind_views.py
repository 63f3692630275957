"""What the View classes of the Ext kinds add to those of the Base kinds: reference kinds, declaration getters, Ext children."""

import gc

import dl_probes as probe
import duvur
import pytest
from dl_helpers import declare, ext_repository
from test_ext_constructor_texts import EXT_TEXTS
from vurevoz._vurevoz import kr

S, E = kr.dl.ext.semantics, kr.dl.ext

LOOK_UP = "Symbol index not found in local repository."


def kind_view(text, repository):
    return probe.held(probe.parse_ext(text, repository))


def follow(view, steps):
    """The result of calling each getter of `steps` in turn ("held": the kind view a category view holds)."""
    for step in steps:
        view = probe.held(view) if step == "held" else getattr(view, step)()
    return view


# (text, getters from the kind view, class of the result, its text)
GETTERS = [
    ("(c_and (c_register x) (c_argument y))", ("get_lhs",), S.Concept, "(c_register x)"),
    ("(c_and (c_register x) (c_argument y))", ("get_lhs", "held"), S.ConceptRegister, "(c_register x)"),
    ("(c_and (c_register x) (c_argument y))", ("get_lhs", "held", "get_register"), E.ConceptRegister, "x"),
    ("(c_and (c_register x) (c_argument y))", ("get_rhs", "held", "get_argument"), E.ConceptArgument, "y"),
    ("(r_register y)", ("get_register",), E.RoleRegister, "y"),
    ("(r_argument y)", ("get_argument",), E.RoleArgument, "y"),
    ("(b_argument flag)", ("get_argument",), E.BooleanArgument, "flag"),
    ("(n_argument n)", ("get_argument",), E.NumericalArgument, "n"),
    ("(n_distance (c_register x) (r_register y) (c_top))", ("get_lhs",), S.Concept, "(c_register x)"),
    ("(n_distance (c_register x) (r_register y) (c_top))", ("get_mid",), S.Role, "(r_register y)"),
    ("(n_distance (c_register x) (r_register y) (c_top))", ("get_rhs",), S.Concept, "(c_top)"),
    ("(n_count (r_argument y))", ("get_arg",), S.Role, "(r_argument y)"),
    ("(n_count (c_argument y))", ("get_arg",), S.Concept, "(c_argument y)"),
    ("(b_nonempty (r_register y))", ("get_arg", "held", "get_register"), E.RoleRegister, "y"),
    ("(r_restriction (r_register y) (c_argument y))", ("get_rhs",), S.Concept, "(c_argument y)"),
    ("(r_identity (c_register x))", ("get_arg", "held"), S.ConceptRegister, "(c_register x)"),
    ("(c_some (r_argument y) (c_register x))", ("get_lhs", "held"), S.RoleArgument, "(r_argument y)"),
    ("(c_at_least 2 (r_register y) (c_argument y))", ("get_concept",), S.Concept, "(c_argument y)"),
]


@pytest.mark.parametrize(("text", "steps", "result_class", "result_text"), GETTERS)
def test_getters_return_ext_views(repository, text, steps, result_class, result_text):
    view = kind_view(text, repository)
    result = follow(view, steps)
    assert type(result) is result_class and str(result) == result_text
    again = follow(view, steps)
    assert again == result and again is not result and hash(again) == hash(result)
    del view, again
    gc.collect()
    assert str(result) == result_text


def test_declaration_getters_give_the_declaration_view(repository):
    register = kind_view("(c_register x)", repository).get_register()
    assert register.get_name() == "x" and register.get_identifier() == E.ConceptRegisterIdentifier(0)
    assert register == declare(repository, "ConceptRegister", "x", 0)
    argument = kind_view("(n_argument n)", repository).get_argument()
    assert argument.get_identifier() == E.NumericalArgumentIdentifier(4000)


@pytest.mark.parametrize(("text", "category", "complexity"), EXT_TEXTS)
def test_every_ext_kind_prints_its_text_and_counts_its_complexity(repository, text, category, complexity):
    view = kind_view(text, repository)
    assert type(view).__name__.startswith(category) and type(view).__module__ == S.__name__
    assert str(view) == repr(view) == text and view.syntactic_complexity() == complexity


def test_predicate_and_object_getters(repository):
    goal = kind_view('(c_atomic_goal "visited" false)', repository)
    predicate = goal.get_predicate()
    assert type(predicate) is duvur.formalism.FluentPredicate and predicate.get_name() == "visited"
    assert goal.get_polarity() is False
    objects = kind_view('(c_one_of "a" "home" "a")', repository).get_objects()
    first, middle, last = objects
    del objects
    gc.collect()
    assert [first.get_name(), middle.get_name(), last.get_name()] == ["a", "home", "a"]
    assert first == last and first is not last and all(type(item) is duvur.formalism.Object for item in (first, middle, last))


def reference(repository, kind, declaration):
    """A `kind` constructor interned through the probe, naming the declaration view `declaration`."""
    record = getattr(S, f"{kind}Data")()
    record.reference = declaration.get_index()
    return probe.intern(repository, record)


def test_odd_declarations_print_as_name_tokens():
    repository = ext_repository()
    nameless = reference(repository, "RoleArgument", declare(repository, "RoleArgument", ""))
    assert str(nameless) == '(r_argument "")' and str(nameless.get_argument()) == ""
    first = reference(repository, "ConceptRegister", declare(repository, "ConceptRegister", "z", 0))
    second = reference(repository, "ConceptRegister", declare(repository, "ConceptRegister", "z", 1))
    assert str(first) == str(second) == "(c_register z)" and first != second
    assert first.get_register().get_identifier().value() == 0 and second.get_register().get_identifier().value() == 1


def test_a_reference_to_no_declaration_is_handed_out_unchecked():
    repository = ext_repository()
    view = probe.intern(repository, S.RoleRegisterData())
    register = view.get_register()
    assert type(register) is E.RoleRegister and register.get_index().is_max()
    assert view.syntactic_complexity() == 1
    for read in (register.get_name, lambda: str(view)):
        with pytest.raises(IndexError, match=LOOK_UP):
            read()
    # A reference to a declaration the repository does not hold reads the same way.
    dangling = S.ConceptArgumentData()
    dangling.reference = E.ConceptArgumentIndex(0)
    view = probe.intern(repository, dangling)
    assert view.get_argument().get_index().value() == 0 and view.syntactic_complexity() == 1
    with pytest.raises(IndexError, match=LOOK_UP):
        str(view)


def test_after_clear_a_universal_role_still_prints():
    repository = ext_repository()
    declare(repository, "ConceptRegister", "x")
    universal, register = kind_view("(r_universal)", repository), kind_view("(c_register x)", repository)
    repository.clear()
    assert str(universal) == repr(universal) == "(r_universal)" and universal.syntactic_complexity() == 1
    for read in (register.get_register, lambda: str(register)):
        with pytest.raises(IndexError, match=LOOK_UP):
            read()
    assert register.syntactic_complexity() == 1 and register == register
