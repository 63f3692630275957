"""The kr stand-in's reader of Ext constructors, reached through `dl_probes.parse_ext`."""

import dl_probes as probe
import pytest
from dl_helpers import assert_located_error, base_repository, declare, ext_repository
from redozurarov.diagnostics import Diagnostic
from vurevoz._vurevoz import kr


@pytest.fixture(scope="module")
def repository():
    repository = ext_repository()
    declare(repository, "ConceptRegister", "x", 0)
    declare(repository, "ConceptRegister", "twice", 0)
    declare(repository, "ConceptRegister", "twice", 1)
    declare(repository, "RoleRegister", "twice", 2)
    declare(repository, "ConceptArgument", "y", 0)
    return repository


MALFORMED = [
    ("(c_register nobody)", kr.UndefinedSymbolError),
    ("(r_register x)", kr.UndefinedSymbolError),
    ("(b_argument y)", kr.UndefinedSymbolError),
    ("(n_argument y)", kr.UndefinedSymbolError),
    ("(c_register twice)", kr.DuplicateDefinitionError),
    ("(c_register)", kr.ArityMismatchError),
    ("(c_register x x)", kr.ArityMismatchError),
    ("(c_and (r_register twice) (c_top))", kr.InvalidExpressionError),
    ("(b_nonempty (b_argument y))", kr.InvalidExpressionError),
    ("(c_register (c_top))", kr.ParseError),
    ("(c_register <invalid>)", kr.ParseError),
    ("(c_register x", kr.ParseError),
    ("(c_register x))", kr.ParseError),
    ("(c_not " * 10000 + "(c_register x)" + ")" * 10000, kr.ParseError),
]


@pytest.mark.parametrize(("text", "error"), MALFORMED, ids=[text[:40] for text, _ in MALFORMED])
def test_malformed_texts_raise_their_class_with_a_located_diagnostic(repository, text, error):
    assert_located_error(error, probe.parse_ext, text, repository)


def test_declaration_errors_name_the_declaration_kind(repository):
    with pytest.raises(kr.UndefinedSymbolError) as caught:
        probe.parse_ext("(c_and (c_top)\n (c_some (r_register x) (c_top)))", repository)
    assert caught.value.diagnostic == Diagnostic(
        "Undefined role register 'x'.",
        (2, 22),
        [("while parsing constructor r_register", (2, 10)), ("while parsing constructor c_some", (2, 2)), ("while parsing constructor c_and", (1, 1))],
    )
    with pytest.raises(kr.DuplicateDefinitionError, match=r"^Ambiguous concept register 'twice': declared more than once.$"):
        probe.parse_ext("(c_register twice)", repository)
    assert str(probe.parse_ext("(r_register twice)", repository)) == "(r_register twice)"


def test_a_failed_parse_interns_nothing():
    repository = ext_repository()
    declare(repository, "ConceptArgument", "y")
    with pytest.raises(kr.UndefinedSymbolError):
        probe.parse_ext("(c_and (c_argument y) (c_register nowhere))", repository)
    assert probe.parse_ext("(c_bot)", repository).get_index().value() == 0


def test_each_family_reads_into_its_own_repositories(repository):
    with pytest.raises(TypeError):
        probe.parse_ext("(c_top)", base_repository())
    with pytest.raises(TypeError):
        probe.parse_base("(c_top)", repository)
    with pytest.raises(kr.ParseError, match="^Unknown keyword 'c_register'.$"):
        probe.parse_base("(c_register x)", base_repository())
