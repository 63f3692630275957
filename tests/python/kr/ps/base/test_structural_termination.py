"""`structural_termination` and `incomplete_structural_termination` of `kr.ps.base.dl` on sketches parsed on
the fixture domains."""

import gc

import pytest
from sketch_helpers import D, P, sketch_setting

T = D.StructuralTerminationStatus.TERMINATING
N = D.StructuralTerminationStatus.NON_TERMINATING
IT = D.IncompleteStructuralTerminationStatus.TERMINATING
IU = D.IncompleteStructuralTerminationStatus.UNKNOWN

HOLDING = '(b_nonempty (r_atomic_state "carry"))'
FREE = '(n_count (c_atomic_state "free"))'


def sketch_text(booleans, numericals, rules):
    """A sketch over gripper: booleans and numericals by symbol (all of one expression each), rules as
    (symbol, condition atoms, effect atoms)."""
    features = [f"(:boolean (:symbol {b}) (:expression {HOLDING}))" for b in booleans]
    features += [f"(:numerical (:symbol {n}) (:expression {FREE}))" for n in numericals]
    forms = [f"(:rule (:symbol {s}) (:expression (:conditions {' '.join(c)}) (:effects {' '.join(e)})))" for s, c, e in rules]
    return f"(:sketch (:features {' '.join(features)}) (:rules {' '.join(forms)}))"


def parse(text, domain="gripper", problem="p1.pddl"):
    planning_domain, repository = sketch_setting(domain, problem)
    return D.parse_sketch(text, planning_domain, repository)


def symbols(rules):
    return [str(rule.get_symbol()) for rule in rules]


OFF = ("off", ["(positive b)"], ["(negative b)"])
ON = ("on", ["(negative b)"], ["(positive b)"])
DOWN = ("down", ["(greater_zero n)"], ["(decreases n)"])
UP = ("up", [], ["(increases n)"])
FLIP = sketch_text(["b"], [], [OFF, ON])

# (sketch, full status, full status without preprocessing, incomplete status)
CASES = {
    "no rules": (sketch_text([], [], []), T, T, IT),
    "a rule that says nothing": (sketch_text([], [], [("r", [], [])]), N, N, IU),
    "increases only": (sketch_text([], ["n"], [UP]), N, N, IU),
    "decreases only": (sketch_text([], ["n"], [DOWN]), T, T, IT),
    "decreases and increases": (sketch_text([], ["n"], [DOWN, UP]), N, N, IU),
    "flip": (FLIP, N, N, IU),
    # "on" is eliminated first ("use" needs b false), then "use"; the sieve cuts "use"'s self-loops.
    "complementary condition": (sketch_text(["b"], ["n"], [ON, ("use", ["(negative b)", "(greater_zero n)"], ["(decreases n)"])]), T, T, IT),
}


@pytest.mark.parametrize(("text", "full", "sieve_only", "incomplete"), CASES.values(), ids=CASES.keys())
def test_statuses(text, full, sieve_only, incomplete):
    sketch = parse(text)
    with_preprocessing = D.structural_termination(sketch)
    without = D.structural_termination(sketch, use_incomplete_preprocessing=False)
    alone = D.incomplete_structural_termination(sketch)
    assert (with_preprocessing.status, without.status, alone.status) == (full, sieve_only, incomplete)
    assert with_preprocessing.incomplete_result.status == incomplete and without.incomplete_result is None
    for result in (with_preprocessing, without, alone):
        assert result.is_terminating() == (result.status in (T, IT))
    # The incomplete test proves nothing the sieve refutes; a refuting sieve has a cycle to show.
    assert not (alone.is_terminating() and not without.is_terminating())
    sieve = without.sieve_result
    assert sieve.is_terminating() == without.is_terminating()
    if not sieve.is_terminating():
        assert sieve.counterexample.find_edge_cycle()
    if incomplete == IT:
        assert with_preprocessing.sieve_result is None


def test_the_flip_sketch():
    sketch = parse(FLIP)
    off, on = sorted(sketch.get_rules(), key=lambda rule: str(rule.get_symbol()))
    (b,) = sketch.get_boolean_features()
    result = D.structural_termination(sketch)
    assert result.status == N
    sieve = result.sieve_result
    graph = sieve.counterexample
    assert isinstance(graph, D.PolicyGraph) and graph.get_num_vertices() == 2
    assert [graph.get_vertex_property(v).boolean_values for v in graph.get_vertex_indices()] == [0, 1]
    cycle = graph.find_edge_cycle()
    assert len(cycle) == 2 and graph.get_target(cycle[1]) == graph.get_source(cycle[0])
    assert sorted(symbols(graph.get_edge_property(e) for e in cycle)) == ["off", "on"]
    assert sorted(symbols(sieve.surviving_rules)) == ["off", "on"]
    assert not sieve.is_terminating()
    incomplete = D.incomplete_structural_termination(sketch)
    assert incomplete.status == IU
    survivors = {str(s.rule.get_symbol()): s for s in incomplete.surviving_rules}
    assert sorted(survivors) == ["off", "on"]
    for name, opponent in (("off", on), ("on", off)):
        (reason,) = survivors[name].blocking_reasons
        assert isinstance(reason.feature, D.BooleanFeature) and reason.feature == b
        assert reason.opposing_rules == [opponent]


def test_features_that_only_rules_mention_count():
    planning_domain, repository = sketch_setting()
    declared = D.parse_sketch(CASES["decreases only"][0], planning_domain, repository)
    data = P.SketchData()
    data.rules = [rule.get_index() for rule in declared.get_rules()]
    bare = repository.get_or_create(data)
    assert bare.get_numerical_features() == []
    result = D.structural_termination(bare, use_incomplete_preprocessing=False)
    assert result.status == T
    assert [str(n.get_symbol()) for scc in result.sieve_result.scc_results for n in scc.numericals] == ["n"]
    assert D.incomplete_structural_termination(bare).status == IT


def test_blocking_reasons_of_a_decrease():
    sketch = parse(CASES["decreases and increases"][0])
    survivors = {str(s.rule.get_symbol()): s for s in D.incomplete_structural_termination(sketch).surviving_rules}
    (reason,) = survivors["down"].blocking_reasons
    assert isinstance(reason.feature, D.NumericalFeature) and str(reason.feature.get_symbol()) == "n"
    assert symbols(reason.opposing_rules) == ["up"]
    assert survivors["up"].blocking_reasons == []
    (empty,) = D.incomplete_structural_termination(parse(CASES["a rule that says nothing"][0])).surviving_rules
    assert empty.blocking_reasons == []


@pytest.mark.parametrize(
    ("reference", "domain", "problem"),
    [
        (D.SketchSpecification.GRIPPER_FEROLT_ET_AL_AAAI2021, "gripper", "p1.pddl"),
        (D.SketchSpecification.BLOCKS3OPS_FEROLT_ET_AL_AAAI2021, "blocks3ops", "p3.pddl"),
        (D.SketchSpecification.SPANNER_FEROLT_ET_AL_AAAI2021, "spanner", "p1.pddl"),
        (D.SketchSpecification.DELIVERY_FEROLT_ET_AL_AAAI2021, "delivery", "p1.pddl"),
    ],
)
def test_reference_sketches_terminate(reference, domain, problem):
    planning_domain, repository = sketch_setting(domain, problem)
    sketch = D.SketchFactory.create(reference, planning_domain, repository)
    result = D.structural_termination(sketch)
    assert result.status == T and result.incomplete_result.status == IT and result.sieve_result is None
    without = D.structural_termination(sketch, use_incomplete_preprocessing=False)
    assert without.status == T and without.incomplete_result is None
    sieve = without.sieve_result
    assert sieve.counterexample is None and sieve.is_terminating()
    decreased = {str(effect).split()[1][:-1] for rule in sketch.get_rules() for effect in rule.get_effects() if str(effect).startswith("(decreases")}
    assert decreased & {str(n.get_symbol()) for scc in sieve.scc_results for n in scc.numericals}
    assert D.incomplete_structural_termination(sketch).status == IT


def padded(rules, extra):
    """`rules` with `(unchanged x<i>)` for each extra boolean."""
    keep = [f"(unchanged x{i})" for i in range(extra)]
    return [(s, c, e + keep) for s, c, e in rules]


def test_limits():
    extra = [f"x{i}" for i in range(10)]
    flip = parse(sketch_text(["b", *extra], [], padded([OFF, ON], 10)))
    result = D.structural_termination(flip)
    assert result.status == N and result.sieve_result is None and result.incomplete_result.status == IU
    wider = D.structural_termination(flip, max_features=11)
    assert wider.status == N and wider.sieve_result.counterexample.get_num_vertices() == 2**11
    numericals = [f"n{i}" for i in range(11)]
    keep = [f"(unchanged {n})" for n in numericals[1:]]
    decreasing = parse(sketch_text([], numericals, [("down", ["(greater_zero n0)"], ["(decreases n0)", *keep])]))
    assert D.structural_termination(decreasing).status == T
    assert D.structural_termination(decreasing, use_incomplete_preprocessing=False).sieve_result is None
    wide = parse(sketch_text(["b", *(f"x{i}" for i in range(29))], [], padded([OFF, ON], 29)))
    for preprocessing in (True, False):
        result = D.structural_termination(wide, 2**64 - 1, preprocessing)
        assert result.status == N and result.sieve_result is None


def test_a_rule_that_leaves_twenty_features_free_is_not_sieved():
    # 20 features fit the sieve, but 4^20 transitions do not.
    sketch = parse(sketch_text([f"x{i}" for i in range(20)], [], [("r", [], [])]))
    result = D.structural_termination(sketch, max_features=20, use_incomplete_preprocessing=False)
    assert result.status == N and result.sieve_result is None


def test_arguments():
    sketch = parse(FLIP)
    parts = lambda r: (r.status, r.incomplete_result is None, r.sieve_result is None)  # noqa: E731
    assert parts(D.structural_termination(sketch)) == parts(D.structural_termination(sketch, 10, True, True))
    assert parts(D.structural_termination(sketch=sketch, max_features=0, use_memory_scc_scope=False)) == (N, False, True)
    assert D.incomplete_structural_termination(sketch).status == D.incomplete_structural_termination(sketch, use_memory_scc_scope=True).status
    for arguments in [
        {"use_incomplete_preprocessing": 1},
        {"use_memory_scc_scope": None},
        {"max_features": -1},
        {"max_features": 2**64},
        {"max_features": None},
    ]:
        with pytest.raises(TypeError):
            D.structural_termination(sketch, **arguments)
    for call in (lambda: D.structural_termination(3), lambda: D.structural_termination(None), lambda: D.incomplete_structural_termination(sketch, 0)):
        with pytest.raises(TypeError):
            call()
    prefix = "vurevoz._vurevoz.kr.ps.base"
    doc = D.structural_termination.__doc__.splitlines()
    assert doc[0] == (
        f"structural_termination(sketch: {prefix}.Sketch, max_features: int = 10, use_incomplete_preprocessing: bool = True, "
        f"use_memory_scc_scope: bool = True) -> {prefix}.dl.StructuralTerminationResult"
    )
    assert doc[2] == "Decide structural termination with configurable feature limit and optional memory-SCC-scoped incomplete preprocessing."
    assert "NON_TERMINATING with sieve_result None" in doc[-1]
    doc = D.incomplete_structural_termination.__doc__.splitlines()
    assert (
        doc[0]
        == f"incomplete_structural_termination(sketch: {prefix}.Sketch, use_memory_scc_scope: bool = True) -> {prefix}.dl.IncompleteStructuralTerminationResult"
    )
    assert doc[-1] == "Sound but incomplete syntactic termination test, scoped to residual memory SCCs by default."
    public = [n for n in vars(D) if not n.startswith("_")]
    assert public[public.index("StructuralTerminationResult") + 1] == "structural_termination"
    assert public[-1] == "incomplete_structural_termination" and public[-2] == "IncompleteStructuralTerminationResult"


# A refused feature limit, and how the refusal shows it.
REFUSED_LIMITS = [(-1, "-1"), (2**64, "an int of 2**64 or more"), (1.5, "float"), (None, "None"), ("10", "str")]


@pytest.mark.parametrize(("limit", "shown"), REFUSED_LIMITS)
def test_a_refused_feature_limit_names_the_argument(limit, shown):
    message = f"structural_termination(max_features=...): expected an int in [0, 18446744073709551615], got {shown}"
    for call in (lambda: D.structural_termination(parse(FLIP), limit), lambda: D.structural_termination(parse(FLIP), max_features=limit)):
        with pytest.raises(TypeError) as refusal:
            call()
        assert str(refusal.value) == message


def test_parts_outlive_the_result_the_sketch_and_the_repository():
    sketch = parse(FLIP)
    result = D.structural_termination(sketch)
    graph = result.sieve_result.counterexample
    rule = result.incomplete_result.surviving_rules[0].rule
    feature = result.incomplete_result.surviving_rules[0].blocking_reasons[0].feature
    texts = str(rule), str(feature)
    del result, sketch
    gc.collect()
    assert (str(rule), str(feature)) == texts
    assert sorted(symbols(graph.get_edge_property(e) for e in graph.find_edge_cycle())) == ["off", "on"]
    assert isinstance(graph.get_edge_property(0), P.Rule)
