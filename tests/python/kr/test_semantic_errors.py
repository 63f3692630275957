import _kr_error_probe  # a test extension that throws kr errors from outside _vurevoz
import pytest
from redozurarov.diagnostics import Diagnostic
from vurevoz import kr

SUBCLASSES = ["ParseError", "UndefinedSymbolError", "DuplicateDefinitionError", "ArityMismatchError", "InvalidExpressionError"]


@pytest.mark.parametrize("name", SUBCLASSES)
def test_hierarchy_and_inherited_diagnostic(name):
    cls = getattr(kr, name)
    assert cls.__bases__ == (kr.SemanticError,)
    assert "diagnostic" not in cls.__dict__
    assert cls.diagnostic is kr.SemanticError.diagnostic


def test_semantic_error_owns_the_diagnostic_property():
    assert kr.SemanticError.__bases__ == (Exception,)
    getter = kr.SemanticError.__dict__["diagnostic"]
    assert isinstance(getter, property) and getter.fset is None
    assert getter.fget.__doc__.startswith("diagnostic(self, /) -> redozurarov.diagnostics.Diagnostic")


def test_python_made_error_reports_its_message_anew_on_each_access():
    error = kr.ParseError("boom")
    first, second = error.diagnostic, error.diagnostic
    assert isinstance(first, Diagnostic)
    assert first == second and first is not second
    assert (first.message, first.location, first.notes) == ("boom", None, [])


def test_hand_set_diagnostic_is_returned_unchanged():
    error = kr.SemanticError("x")
    marker = object()
    error._diagnostic = marker
    assert error.diagnostic is marker


@pytest.mark.parametrize("name", ["SemanticError", *SUBCLASSES])
def test_native_error_arrives_as_its_own_class_with_a_copied_diagnostic(name):
    with pytest.raises(kr.SemanticError) as caught:
        _kr_error_probe.throw_error(name, "undefined symbol 'on'", line=3, column=7, notes=["declared here"])
    error = caught.value
    assert type(error) is getattr(kr, name)
    assert error.args == ("undefined symbol 'on'",)
    assert error.diagnostic == Diagnostic("undefined symbol 'on'", (3, 7), [("declared here", (3, 8))])
    assert error.diagnostic is error._diagnostic


def test_other_native_errors_pass_through_untouched():
    with pytest.raises(ValueError, match="unknown kr error kind"):
        _kr_error_probe.throw_error("Nonsense", "x")


def test_diagnostic_value_type():
    diagnostic = Diagnostic("m", (1, 2), [("note", None)])
    assert Diagnostic.__module__ == "redozurarov.diagnostics"
    assert str(diagnostic) == "m"
    assert repr(diagnostic) == "Diagnostic(message='m', location=(1, 2), notes=[('note', None)])"
    assert diagnostic != Diagnostic("m")
