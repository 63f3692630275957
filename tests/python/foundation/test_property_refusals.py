"""A property refuses a value it cannot take with a TypeError that names the
class, the property, what it accepts and what it got (None included), and a
value of a type it takes but out of its range with a ValueError that names
the range and the value; either keeps the old value."""

import math
from datetime import timedelta

import pytest
from vurevoz._vurevoz import datasets, kr

P = kr.ps.base
X = kr.ps.ext


@pytest.mark.parametrize(
    "make, name, value, message",
    [
        (P.GroundSketchSearchOptions, "max_num_states", -1, "GroundSketchSearchOptions.max_num_states: expected an int in [0, 4294967295], got -1"),
        (P.GroundSketchSearchOptions, "max_num_states", 2**32, "GroundSketchSearchOptions.max_num_states: expected an int in [0, 4294967295], got 4294967296"),
        (P.LiftedSketchSearchOptions, "max_num_states", 1.0, "LiftedSketchSearchOptions.max_num_states: expected an int in [0, 4294967295], got float"),
        (
            X.GroundModuleProgramSearchOptions,
            "max_num_states",
            "3",
            "GroundModuleProgramSearchOptions.max_num_states: expected an int in [0, 4294967295], got str",
        ),
        (
            X.LiftedModuleProgramSearchOptions,
            "random_seed",
            2**64,
            "LiftedModuleProgramSearchOptions.random_seed: expected an int in [0, 18446744073709551615], got an int of 2**64 or more",
        ),
        (
            P.GroundSketchSearchOptions,
            "random_seed",
            -(2**70),
            "GroundSketchSearchOptions.random_seed: expected an int in [0, 18446744073709551615], got an int below -2**63",
        ),
        (P.GroundSketchSearchOptions, "universal", 1, "GroundSketchSearchOptions.universal: expected True or False, got int"),
        (P.LiftedSketchSearchOptions, "shuffle_choice_points", None, "LiftedSketchSearchOptions.shuffle_choice_points: expected True or False, got None"),
        (P.GroundSketchSearchOptions, "max_num_states", None, "GroundSketchSearchOptions.max_num_states: expected an int in [0, 4294967295], got None"),
        (
            X.GroundModuleProgramSearchOptions,
            "random_seed",
            None,
            "GroundModuleProgramSearchOptions.random_seed: expected an int in [0, 18446744073709551615], got None",
        ),
        (X.LiftedModuleProgramSearchOptions, "universal", None, "LiftedModuleProgramSearchOptions.universal: expected True or False, got None"),
        (
            datasets.StateGraphGenerationOptions,
            "max_num_states",
            None,
            "StateGraphGenerationOptions.max_num_states: expected an int in [0, 4294967295], got None",
        ),
        (
            kr.dl.base.cnf_grammar.GenerateOptions,
            "max_syntactic_complexity",
            None,
            "GenerateOptions.max_syntactic_complexity: expected an int in [0, 18446744073709551615], got None",
        ),
        (X.DoRuleData, "action_name", None, "DoRuleData.action_name: expected str, got None"),
        (
            P.GroundSketchSearchOptions,
            "max_time",
            "5",
            "GroundSketchSearchOptions.max_time: expected a datetime.timedelta, an int or a float of seconds, or None, got str",
        ),
        (P.GroundSketchSearchOptions, "classifier", 3, "GroundSketchSearchOptions.classifier: expected Classifier | None, got int"),
        (
            datasets.StateGraphGenerationOptions,
            "max_time",
            5,
            "StateGraphGenerationOptions.max_time: expected a datetime.timedelta, a float of seconds, or None, got int",
        ),
        (datasets.StateGraphGenerationOptions, "max_num_states", -1, "StateGraphGenerationOptions.max_num_states: expected an int in [0, 4294967295], got -1"),
        (
            datasets.EquivalenceGraphGenerationOptions,
            "policy_mode",
            0,
            "EquivalenceGraphGenerationOptions.policy_mode: expected EquivalencePolicyMode, got int",
        ),
        (
            kr.dl.base.cnf_grammar.GenerateOptions,
            "max_syntactic_complexity",
            -1,
            "GenerateOptions.max_syntactic_complexity: expected an int in [0, 18446744073709551615], got -1",
        ),
        (P.SketchData, "boolean_features", 3, "SketchData.boolean_features: expected collections.abc.Sequence[BooleanFeatureIndex], got int"),
        (kr.dl.base.semantics.ConceptIntersectionData, "lhs", 3, "ConceptIntersectionData.lhs: expected ConceptIndex, got int"),
        (datasets.GroundTaskSearchContext, "task", 1, "GroundTaskSearchContext.task: expected GroundSearchTask | None, got int"),
    ],
)
def test_a_refused_value_names_the_property_and_what_it_accepts(make, name, value, message):
    made = make()
    before = getattr(made, name)
    with pytest.raises(TypeError) as refusal:
        setattr(made, name, value)
    assert str(refusal.value) == message
    assert getattr(made, name) == before


@pytest.mark.parametrize(
    "options_class", [P.GroundSketchSearchOptions, P.LiftedSketchSearchOptions, X.GroundModuleProgramSearchOptions, X.LiftedModuleProgramSearchOptions]
)
def test_search_time_limits_take_whole_seconds(options_class):
    options = options_class()
    for seconds in (5, 0, -2, 9_223_372_036):
        options.max_time = seconds
        assert options.max_time == timedelta(seconds=seconds)
    options.max_time = 5
    for refused, error in [(True, TypeError), (9_223_372_037, ValueError), (-9_223_372_037, ValueError), (2**80, ValueError)]:
        with pytest.raises(error):
            options.max_time = refused
        assert options.max_time == timedelta(seconds=5)


# Every options class with a time limit, and whether it takes whole seconds.
TIME_LIMITED = [
    (P.GroundSketchSearchOptions, True),
    (P.LiftedSketchSearchOptions, True),
    (X.GroundModuleProgramSearchOptions, True),
    (X.LiftedModuleProgramSearchOptions, True),
    (datasets.StateGraphGenerationOptions, False),
    (kr.dl.base.cnf_grammar.GenerateOptions, False),
]
RANGE = "a duration from -9223372036.854775808 to 9223372036.854775807 seconds (about 292 years either way)"


@pytest.mark.parametrize(("options_class", "whole_seconds"), TIME_LIMITED, ids=lambda item: getattr(item, "__name__", ""))
@pytest.mark.parametrize(
    ("value", "shown"),
    [
        (10**20, "100000000000000000000"),
        (-(2**64), "-18446744073709551616"),
        (1e300, "1e+300"),
        (-9.3e9, "-9300000000.0"),
        (math.nan, "nan"),
        (math.inf, "inf"),
        (-math.inf, "-inf"),
        (timedelta.max, "datetime.timedelta(days=999999999, seconds=86399, microseconds=999999)"),
        (timedelta(days=-106752), "datetime.timedelta(days=-106752)"),
    ],
)
def test_a_time_limit_out_of_range_names_the_range_and_the_value(options_class, whole_seconds, value, shown):
    options = options_class()
    options.max_time = timedelta(seconds=3)
    if isinstance(value, int) and not whole_seconds:
        # An int is no duration where whole seconds are not taken.
        with pytest.raises(TypeError, match=r"\.max_time: expected a datetime\.timedelta, a float of seconds, or None, got int$"):
            options.max_time = value
    else:
        with pytest.raises(ValueError) as refusal:
            options.max_time = value
        assert str(refusal.value) == f"{options_class.__name__}.max_time: expected {RANGE}, got {shown}"
    assert options.max_time == timedelta(seconds=3)
