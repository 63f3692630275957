"""The structural termination records, `PolicyGraphVertexLabel` and `PolicyGraph` of `kr.ps.base.dl`,
made by `_ps_probe` from parts of a parsed sketch."""

import gc

import _ps_probe as probe
import pytest
from sketch_helpers import D, P, sketch_setting

SKETCH = """(:sketch
    (:features
        (:boolean (:symbol b) (:expression (b_nonempty (r_atomic_state "carry"))))
        (:numerical (:symbol n) (:expression (n_count (c_atomic_state "free"))))
    )
    (:rules
        (:rule (:symbol off) (:expression (:conditions (positive b)) (:effects (negative b))))
        (:rule (:symbol on) (:expression (:conditions (negative b)) (:effects (positive b))))
        (:rule (:symbol use) (:expression (:conditions (greater_zero n)) (:effects (decreases n))))
    )
)
"""


class Parts:
    """A repository, a sketch in it, its rules by symbol and its two features."""

    def __init__(self):
        planning_domain, self.repository = sketch_setting()
        self.sketch = D.parse_sketch(SKETCH, planning_domain, self.repository)
        self.rules = {str(rule.get_symbol()): rule for rule in self.sketch.get_rules()}
        (self.b,) = self.sketch.get_boolean_features()
        (self.n,) = self.sketch.get_numerical_features()

    def graph(self, num_vertices, edges):
        """A graph with labels (v, 0) over `edges` as (source, target), each labelled by the rule "off"."""
        return probe.policy_graph(self.repository, [(v, 0) for v in range(num_vertices)], [(s, t, self.rules["off"]) for s, t in edges])

    def full_result(self):
        """A non-terminating result with every part present."""
        r = self.rules
        reason = probe.blocking_reason(self.repository, self.b, [r["on"]])
        survivor = probe.surviving_rule(self.repository, r["off"], [reason, probe.blocking_reason(self.repository, self.n, [])])
        incomplete = probe.incomplete_result(self.repository, D.IncompleteStructuralTerminationStatus.UNKNOWN, [survivor])
        scc = probe.scc_result(self.repository, [self.b], [self.n])
        cycle = ([(0, 0), (1, 0)], [(0, 1, r["off"]), (1, 0, r["on"])])
        sieve = probe.sieve_result(self.repository, cycle, [scc, scc], [r["off"], r["on"]])
        return probe.structural_termination_result(self.repository, D.StructuralTerminationStatus.NON_TERMINATING, incomplete, sieve)


@pytest.fixture(scope="module")
def parts():
    return Parts()


# (number of vertices, edges as (source, target) in source-major order, expected cycle)
CYCLES = [
    (0, [], []),
    (3, [(0, 1), (0, 2), (1, 2)], []),
    (3, [(0, 1), (1, 2), (2, 0)], [0, 1, 2]),
    (2, [(0, 1), (1, 1), (1, 1)], [1]),
    # Two cycles: the search meets 3 -> 2 (edge 4) as its first back edge, before 1 -> 0.
    (4, [(0, 2), (0, 1), (1, 0), (2, 3), (3, 2)], [3, 4]),
    # Parallel edges 0 -> 1: the lowest-indexed one.
    (2, [(0, 1), (0, 1), (1, 0)], [0, 2]),
    (3, [(0, 1), (1, 2), (1, 2), (2, 1), (2, 2)], [1, 3]),
]


@pytest.mark.parametrize(("num_vertices", "edges", "expected"), CYCLES)
def test_find_edge_cycle(parts, num_vertices, edges, expected):
    graph = parts.graph(num_vertices, edges)
    cycle = graph.find_edge_cycle()
    assert cycle == expected
    assert graph.find_edge_cycle() == cycle
    for position, edge in enumerate(cycle):
        assert graph.get_target(edge) == graph.get_source(cycle[(position + 1) % len(cycle)])


def test_navigation_and_index_checks(parts):
    graph = parts.graph(4, [(0, 2), (0, 1), (1, 0), (2, 3), (3, 2), (3, 2)])
    assert (graph.get_num_vertices(), graph.get_num_edges()) == (4, 6)
    assert list(graph.get_vertex_indices()) == [0, 1, 2, 3]
    assert list(graph.get_edge_indices()) == list(range(6))
    for v in graph.get_vertex_indices():
        out_edges = list(graph.get_out_edge_indices(v))
        assert graph.get_out_degree(v) == len(graph.get_successor_indices(v)) == len(out_edges)
        assert all(graph.get_source(e) == v for e in out_edges)
        assert graph.get_successor_indices(v) == [graph.get_target(e) for e in out_edges]
    assert graph.get_successor_indices(3) == [2, 2]
    iterators = [graph.get_vertex_indices(), graph.get_edge_indices(), graph.get_out_edge_indices(0)]
    assert [type(i).__name__ for i in iterators] == ["vertex index iterator", "edge index iterator", "out edge index iterator"]
    for method, count in [("get_vertex_property", 4), ("get_edge_property", 6), ("get_source", 6), ("get_out_degree", 4), ("get_out_edge_indices", 4)]:
        with pytest.raises(IndexError):
            getattr(graph, method)(count)
        with pytest.raises(TypeError):
            getattr(graph, method)(-1)
    with pytest.raises(TypeError):
        D.PolicyGraph()


def test_policy_graph_members_and_signatures():
    assert [n for n in vars(D.PolicyGraph) if not n.startswith("_")] == [
        "get_num_vertices", "get_num_edges", "get_vertex_indices", "get_edge_indices", "get_source", "get_target", "find_edge_cycle",
        "get_vertex_property", "get_edge_property", "get_out_edge_indices", "get_out_degree", "get_successor_indices",
    ]  # fmt: skip
    assert D.PolicyGraph.find_edge_cycle.__doc__.splitlines()[-1] == "Return one closed path of edge indices, or an empty list if acyclic."
    assert D.PolicyGraph.get_edge_property.__doc__.startswith("get_edge_property(self, edge: int) -> vurevoz._vurevoz.kr.ps.base.Rule")
    assert "__str__" not in vars(D.PolicyGraph)


def test_vertex_labels(parts):
    top = 2**63
    graph = probe.policy_graph(parts.repository, [(1, 5), (1, 7), (top, 0), (1, 5)], [])
    low, higher_numericals, high_bit, equal = (graph.get_vertex_property(v) for v in range(4))
    assert (high_bit.boolean_values, high_bit.numerical_values) == (top, 0)
    assert low < higher_numericals < high_bit and high_bit > low >= equal
    assert low == equal and low != higher_numericals
    with pytest.raises(TypeError):
        hash(low)
    assert (low == 1) is False and (low != 1) is True
    with pytest.raises(TypeError):
        low < 1  # noqa: B015
    with pytest.raises(AttributeError):
        low.boolean_values = 3
    with pytest.raises(TypeError):
        D.PolicyGraphVertexLabel()
    assert "__str__" not in vars(D.PolicyGraphVertexLabel) and D.PolicyGraphVertexLabel.__hash__ is None


def test_labels_and_rules_outlive_the_graph_and_the_sketch():
    parts = Parts()
    graph = parts.graph(2, [(0, 1)])
    rule_text = str(parts.rules["off"])
    label, rule = graph.get_vertex_property(1), graph.get_edge_property(0)
    iterator = graph.get_out_edge_indices(0)
    del graph, parts
    gc.collect()
    assert isinstance(rule, P.Rule) and str(rule) == rule_text
    assert str(rule.get_conditions()[0]) == "(positive b)"
    assert label.boolean_values == 1 and list(iterator) == [0]


def test_result_parts(parts):
    result = parts.full_result()
    assert result.status == D.StructuralTerminationStatus.NON_TERMINATING and not result.is_terminating()
    incomplete, sieve = result.incomplete_result, result.sieve_result
    assert incomplete.status == D.IncompleteStructuralTerminationStatus.UNKNOWN and not incomplete.is_terminating()
    (survivor,) = incomplete.surviving_rules
    assert survivor.rule == parts.rules["off"]
    first, second = survivor.blocking_reasons
    assert isinstance(first.feature, D.BooleanFeature) and first.feature == parts.b
    assert isinstance(second.feature, D.NumericalFeature) and second.feature == parts.n
    assert first.opposing_rules == [parts.rules["on"]] and second.opposing_rules == []
    assert not sieve.is_terminating()
    assert sieve.surviving_rules == [parts.rules["off"], parts.rules["on"]]
    assert [(s.booleans, s.numericals) for s in sieve.scc_results] == [([parts.b], [parts.n])] * 2
    graph = sieve.counterexample
    assert isinstance(graph, D.PolicyGraph) and graph.find_edge_cycle() == [0, 1]
    assert [str(graph.get_edge_property(e).get_symbol()) for e in (0, 1)] == ["off", "on"]
    assert sieve.counterexample is graph


@pytest.mark.parametrize("status", list(D.StructuralTerminationStatus))
def test_absent_parts_read_none(parts, status):
    result = probe.structural_termination_result(parts.repository, status, None, None)
    assert result.incomplete_result is None and result.sieve_result is None
    assert result.is_terminating() == (status == D.StructuralTerminationStatus.TERMINATING)
    sieve = probe.sieve_result(parts.repository, None, [], [])
    assert sieve.counterexample is None and sieve.is_terminating()
    incomplete = probe.incomplete_result(parts.repository, D.IncompleteStructuralTerminationStatus.TERMINATING, [])
    assert incomplete.is_terminating() and incomplete.surviving_rules == []


def test_lists_are_new_and_refer_to_stored_values(parts):
    sieve = parts.full_result().sieve_result
    first, second = sieve.scc_results, sieve.scc_results
    assert first is not second
    assert all(a is b for a, b in zip(first, second))
    assert sieve.surviving_rules is not sieve.surviving_rules


def test_read_parts_keep_their_owners_alive():
    parts = Parts()
    result = parts.full_result()
    sieve = result.sieve_result
    graph = sieve.counterexample
    rule = result.incomplete_result.surviving_rules[0].blocking_reasons[0].opposing_rules[0]
    feature = result.incomplete_result.surviving_rules[0].blocking_reasons[1].feature
    numerical = sieve.scc_results[0].numericals[0]
    texts = str(rule), str(feature), str(numerical)
    del result, sieve, parts
    gc.collect()
    assert (str(rule), str(feature), str(numerical)) == texts
    assert str(graph.get_edge_property(1).get_symbol()) == "on"
    assert graph.find_edge_cycle() == [0, 1]


@pytest.mark.parametrize(
    ("cls", "member"),
    [
        ("StructuralTerminationResult", "status"),
        ("StructuralTerminationResult", "sieve_result"),
        ("SieveStructuralTerminationResult", "counterexample"),
        ("SccStructuralTerminationResult", "numericals"),
        ("IncompleteStructuralTerminationResult", "surviving_rules"),
        ("IncompleteSurvivingRule", "rule"),
        ("IncompleteBlockingReason", "feature"),
    ],
)
def test_records_are_read_only_and_not_constructible(parts, cls, member):
    result = parts.full_result()
    objects = {
        "StructuralTerminationResult": result,
        "SieveStructuralTerminationResult": result.sieve_result,
        "SccStructuralTerminationResult": result.sieve_result.scc_results[0],
        "IncompleteStructuralTerminationResult": result.incomplete_result,
        "IncompleteSurvivingRule": result.incomplete_result.surviving_rules[0],
        "IncompleteBlockingReason": result.incomplete_result.surviving_rules[0].blocking_reasons[0],
    }
    with pytest.raises(AttributeError):
        setattr(objects[cls], member, getattr(objects[cls], member))
    with pytest.raises(TypeError):
        getattr(D, cls)()


def test_enumerations_classes_and_signatures():
    assert [(m.name, m.value) for m in D.StructuralTerminationStatus] == [("TERMINATING", 0), ("NON_TERMINATING", 1)]
    assert [(m.name, m.value) for m in D.IncompleteStructuralTerminationStatus] == [("TERMINATING", 0), ("UNKNOWN", 1)]
    public = [n for n in vars(D) if not n.startswith("_")]
    assert public[public.index("SketchFactory") + 1 :] == [
        "StructuralTerminationStatus", "PolicyGraphVertexLabel", "PolicyGraph", "SccStructuralTerminationResult",
        "SieveStructuralTerminationResult", "StructuralTerminationResult", "structural_termination",
        "IncompleteStructuralTerminationStatus", "IncompleteBlockingReason", "IncompleteSurvivingRule",
        "IncompleteStructuralTerminationResult", "incomplete_structural_termination",
    ]  # fmt: skip
    reason = D.IncompleteBlockingReason
    assert reason.feature.__doc__.splitlines()[-1] == "The feature whose decrease or flip the rule performs."
    assert reason.opposing_rules.__doc__.splitlines()[-1] == "Remaining rules that oppose the change and survive R3's marked-complementary-condition check."
    prefix = "vurevoz._vurevoz.kr.ps.base"
    signatures = [
        (reason.feature, f"(self) -> {prefix}.dl.BooleanFeature | {prefix}.dl.NumericalFeature"),
        (reason.opposing_rules, f"(self) -> list[{prefix}.Rule]"),
        (D.StructuralTerminationResult.incomplete_result, f"(self) -> {prefix}.dl.IncompleteStructuralTerminationResult | None"),
        (D.StructuralTerminationResult.status, f"(self) -> {prefix}.dl.StructuralTerminationStatus"),
        (D.SieveStructuralTerminationResult.counterexample, f"(self) -> {prefix}.dl.PolicyGraph"),
        (D.SccStructuralTerminationResult.booleans, f"(self) -> list[{prefix}.dl.BooleanFeature]"),
        (D.PolicyGraphVertexLabel.boolean_values, "(self) -> int"),
    ]
    for prop, signature in signatures:
        assert prop.fget.__doc__.splitlines()[0] == signature
    assert D.StructuralTerminationResult.is_terminating.__doc__.splitlines()[0] == "is_terminating(self) -> bool"
