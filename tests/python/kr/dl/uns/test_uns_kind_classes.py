"""What the Uns kind classes add to the recipe that every family shares (tests/python/kr/dl): constants and numbers."""

import dl_probes as probe
import pytest
from dl_helpers import uns_repository
from vurevoz._vurevoz import kr

US = kr.dl.uns.semantics


@pytest.fixture(scope="module")
def repository():
    return uns_repository()


def test_boolean_constants_read_their_truth_value(repository):
    comparison = probe.held(probe.parse_uns("(b_eq (b_const true) (b_not (b_const false)))", repository))
    assert type(comparison) is US.BooleanEq
    true = probe.held(comparison.get_lhs())
    false = probe.held(probe.held(comparison.get_rhs()).get_arg())
    assert type(true) is US.BooleanConstant and true.get_value() is True and false.get_value() is False
    assert str(false) == "(b_const false)" and false.syntactic_complexity() == 1
    data = US.BooleanConstantData()
    data.identifier = True
    assert probe.intern(repository, data) == true


@pytest.mark.parametrize("number", [0, 7, 4294967295])
def test_numerical_constants_read_their_number_unsigned(repository, number):
    constant = probe.held(probe.parse_uns(f"(n_const {number})", repository))
    assert type(constant) is US.NumericalConstant
    assert constant.get_value() == number and type(constant.get_value()) is int
    assert str(constant) == f"(n_const {number})" and constant.syntactic_complexity() == 1
    data = US.NumericalConstantData()
    data.identifier = number
    assert probe.intern(repository, data) == constant


@pytest.mark.parametrize(
    ("text", "n"),
    [('(c_at_least 0 (r_atomic_state "on"))', 0), ("(c_exactly 4294967295 (r_universal) (c_top))", 4294967295)],
)
def test_number_restrictions_read_their_number_unsigned(repository, text, n):
    restriction = probe.held(probe.parse_uns(text, repository))
    assert restriction.get_n() == n and str(restriction) == text and type(restriction.get_role()) is US.Role
