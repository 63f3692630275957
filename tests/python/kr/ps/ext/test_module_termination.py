"""`structural_termination` and `incomplete_structural_termination` of `kr.ps.ext.dl` on modules and module
programs parsed on the blocks fixture, with their result classes and `ModulePolicyGraph`."""

import gc

import pytest
from module_helpers import CLEAR, HOLD, XD, X, call_body, do_body, feature, group, module, module_setting
from vurevoz._vurevoz import kr

T = XD.StructuralTerminationStatus.TERMINATING
N = XD.StructuralTerminationStatus.NON_TERMINATING
IT = XD.IncompleteStructuralTerminationStatus.TERMINATING
IU = XD.IncompleteStructuralTerminationStatus.UNKNOWN


def sketch(conditions="", effects=""):
    return f"(:sketch (:conditions {conditions}) (:effects {effects}))"


def plain_module(symbol="m", booleans=("b",), numericals=(), rules=(), memory="s0 s1"):
    """A module without arguments or registers: booleans and numericals by symbol, rules as group texts."""
    features = [feature("boolean", b, HOLD) for b in booleans] + [feature("numerical", n, CLEAR) for n in numericals]
    features.append(feature("concept", "held", '(c_atomic_state "holding")'))
    return module(symbol, arguments="", registers="", memory=memory, features=" ".join(features), rules=" ".join(rules))


def loop(symbol, conditions="", effects="", source="s0", target="s0"):
    return group(symbol, sketch(conditions, effects), source=source, target=target)


def calls(symbol, callee, source="s0", target="s1"):
    return group(symbol, call_body(callee=callee), source=source, target=target)


DOWN = loop("down", "(greater_zero n)", "(decreases n)")
UP = loop("up", "", "(increases n)")
OFF = loop("off", "(positive b)", "(negative b)")
ON = loop("on", "(negative b)", "(positive b)")
DECREASING = plain_module(booleans=(), numericals=("n",), rules=[DOWN])
FLIP = plain_module(rules=[OFF, ON])
GO = loop("go", "(greater_zero n)", "(decreases n)", "s0", "s1")
ACT = group("act", do_body(arguments="held"), source="s0", target="s0")
PADDING = [f"p{i}" for i in range(10)]

# (module, full status, incomplete status, surviving rule symbols of the incomplete test)
MODULES = {
    "decreasing": (DECREASING, T, IT, []),
    "flip": (FLIP, N, IU, ["off", "on"]),
    "increase and decrease": (plain_module(booleans=(), numericals=("n",), rules=[DOWN, UP]), N, IU, ["down", "up"]),
    # "go" decreases n on the way from s0 to s1, "back" keeps n: "go" is eliminated, then "back" leaves its
    # memory component.
    "two memory states": (plain_module(booleans=(), numericals=("n",), rules=[GO, loop("back", "", "(unchanged n)", "s1", "s0")]), T, IT, []),
    "a rule that only leaves s0": (plain_module(rules=[loop("leave", source="s0", target="s1")]), T, IT, []),
    # A do rule that says nothing of n may increase it, as the world changes.
    "an action undoes a decrease": (plain_module(booleans=(), numericals=("n",), rules=[DOWN, ACT]), N, IU, ["act", "down"]),
    "eleven features, flip": (plain_module(booleans=("b", *PADDING), rules=[OFF, ON]), N, IU, ["off", "on"]),
    "eleven features, decreasing": (plain_module(booleans=PADDING, numericals=("n",), rules=[DOWN]), T, IT, []),
}


def parse(text):
    planning_domain, repository = module_setting()
    return XD.parse_module(text, planning_domain, repository)


def parse_program(*modules, setting=None):
    planning_domain, repository = setting or module_setting()
    return XD.parse_module_program(f"(:program (:entry a) {' '.join(modules)})", planning_domain, repository)


def assembled_program(*modules):
    """The program of `modules`, the first its entry, made from modules read alone: its calls may name
    modules it does not hold, which the program reader refuses."""
    planning_domain, repository = module_setting()
    parsed = XD.parse_modules(list(modules), planning_domain, repository)
    data = X.ModuleProgramData()
    data.entry_module, data.modules = parsed[0].get_index(), [module.get_index() for module in parsed]
    return repository.get_or_create(data)


def fresh_constructors(planning_domain):
    return kr.dl.ext.ConstructorRepositoryFactory().create(planning_domain)


def symbols(rules):
    return sorted(str(rule.get_symbol()) for rule in rules)


@pytest.mark.parametrize(("text", "full", "incomplete", "survivors"), MODULES.values(), ids=MODULES.keys())
def test_module_outcomes(text, full, incomplete, survivors):
    m = parse(text)
    result = XD.structural_termination(m)
    alone = XD.incomplete_structural_termination(m)
    assert (result.status, alone.status) == (full, incomplete)
    assert result.incomplete_result.status == incomplete
    assert symbols(s.rule for s in alone.surviving_rules) == survivors
    for r in (result, alone):
        assert r.is_terminating() == (r.status in (T, IT))
    if incomplete == IT:
        assert result.sieve_result is None
    elif result.sieve_result is not None:
        assert result.sieve_result.is_terminating() == (full == T)


@pytest.mark.parametrize("text", [m[0] for m in MODULES.values()], ids=MODULES.keys())
@pytest.mark.parametrize("scope", [True, False])
def test_the_incomplete_test_never_proves_what_the_full_test_refutes(text, scope):
    m = parse(text)
    incomplete = XD.incomplete_structural_termination(m, scope)
    for full in (XD.structural_termination(m, use_memory_scc_scope=scope), XD.structural_termination(m, 20, False, scope)):
        assert not (incomplete.is_terminating() and not full.is_terminating())
        # Termination comes with a proof: the incomplete one, or a finished sieve without counterexample.
        if full.is_terminating():
            proved = full.incomplete_result is not None and full.incomplete_result.is_terminating()
            assert proved or full.sieve_result.counterexample is None
    # Too few features allowed for the sieve: never a termination without proof.
    assert XD.structural_termination(m, 0, False, scope).status == N


def test_the_decreasing_module_without_preprocessing():
    result = XD.structural_termination(parse(DECREASING), use_incomplete_preprocessing=False)
    assert result.status == T and result.incomplete_result is None
    sieve = result.sieve_result
    assert sieve.counterexample is None and sieve.is_terminating() and sieve.surviving_rules == []
    assert [str(n.get_symbol()) for scc in sieve.scc_results for n in scc.numericals] == ["n"]


def test_memory_scope_decides_the_incomplete_test_and_not_the_full_one():
    m = parse(MODULES["two memory states"][0])
    unscoped = XD.incomplete_structural_termination(m, use_memory_scc_scope=False)
    assert unscoped.status == IU and symbols(s.rule for s in unscoped.surviving_rules) == ["back"]
    full = XD.structural_termination(m, use_memory_scc_scope=False)
    assert full.status == T and full.incomplete_result.status == IU and full.sieve_result.counterexample is None


def test_the_flip_module():
    m = parse(FLIP)
    variants = [v for g in m.get_memory_transitions() for v in g]
    by_symbol = {str(v.get_symbol()): v for v in variants}
    (b,) = m.get_boolean_features()
    result = XD.structural_termination(m)
    assert result.status == N
    incomplete = result.incomplete_result
    for survivor in incomplete.surviving_rules:
        (reason,) = survivor.blocking_reasons
        assert isinstance(reason.feature, XD.BooleanFeature) and reason.feature == b
        other = "on" if str(survivor.rule.get_symbol()) == "off" else "off"
        assert reason.opposing_rules == [by_symbol[other]]
    sieve = result.sieve_result
    assert not sieve.is_terminating() and symbols(sieve.surviving_rules) == ["off", "on"]
    graph = sieve.counterexample
    assert isinstance(graph, XD.ModulePolicyGraph)
    assert (graph.get_num_vertices(), graph.get_num_edges()) == (2, 2)
    labels = [graph.get_vertex_property(v) for v in graph.get_vertex_indices()]
    assert [(label.boolean_values, label.numerical_values) for label in labels] == [(0, 0), (1, 0)]
    assert all(label.memory_state.get_name() == "s0" for label in labels)
    assert labels[0] < labels[1] and labels[0] != labels[1]
    cycle = graph.find_edge_cycle()
    assert len(cycle) == 2 and graph.get_target(cycle[1]) == graph.get_source(cycle[0])
    assert sorted(str(graph.get_edge_property(e).get_symbol()) for e in cycle) == ["off", "on"]
    assert all(isinstance(graph.get_edge_property(e), X.RuleVariant) for e in cycle)


def test_the_counterexample_passes_through_memory_states():
    # b flips on the way to s1 and back on the way to s0.
    there, back = loop("there", "(positive b)", "(negative b)", "s0", "s1"), loop("back", "(negative b)", "(positive b)", "s1", "s0")
    m = parse(plain_module(rules=[there, back]))
    graph = XD.structural_termination(m).sieve_result.counterexample
    labels = [graph.get_vertex_property(v) for v in graph.get_vertex_indices()]
    assert [(label.boolean_values, label.memory_state.get_name()) for label in labels] == [(0, "s1"), (1, "s0")]
    assert len(graph.find_edge_cycle()) == 2


def test_too_many_features_give_no_sieve():
    m = parse(MODULES["eleven features, flip"][0])
    result = XD.structural_termination(m)
    assert result.status == N and result.sieve_result is None and result.incomplete_result.status == IU
    assert XD.structural_termination(m, max_features=11).sieve_result.counterexample.get_num_vertices() == 2**11
    decreasing = parse(MODULES["eleven features, decreasing"][0])
    refused = XD.structural_termination(decreasing, use_incomplete_preprocessing=False)
    assert refused.status == N and refused.sieve_result is None
    assert XD.structural_termination(decreasing, 2**64 - 1, False).status == T


A = plain_module("a", rules=[calls("call_b", "b")])
B = plain_module("b", rules=[calls("call_a", "a")])
C = plain_module("c", rules=[loop("stay")])


@pytest.mark.parametrize(
    ("modules", "full", "recursive", "incomplete", "incomplete_recursive"),
    [
        ([A, B], N, ["call_a", "call_b"], IU, ["call_b", "call_a"]),
        ([plain_module("a", rules=[calls("again", "a")])], N, ["again"], IU, ["again"]),
        ([plain_module("a", rules=[calls("lost", "missing")])], N, [], IU, ["lost"]),
        ([A, plain_module("b")], T, [], IT, []),
        ([A, plain_module("b"), C], N, [], IU, []),
    ],
    ids=["mutual", "self", "unresolved", "acyclic", "a looping module"],
)
def test_program_outcomes(modules, full, recursive, incomplete, incomplete_recursive):
    program = assembled_program(*modules)
    result = XD.structural_termination(program)
    alone = XD.incomplete_structural_termination(program)
    assert (result.status, alone.status) == (full, incomplete)
    assert symbols(result.recursive_call_rules) == recursive
    # The incomplete test lists recursive and unresolved calls in module order, then rule order.
    assert [str(r.get_symbol()) for r in alone.recursive_call_rules] == incomplete_recursive
    assert [r.is_terminating() for r in result.module_results] == [XD.structural_termination(m).is_terminating() for m in program.get_modules()]
    assert len(alone.module_results) == len(program.get_modules())
    assert result.is_terminating() == (full == T) and alone.is_terminating() == (incomplete == IT)


def test_mutually_recursive_modules_terminate_alone():
    program = parse_program(A, B)
    assert all(XD.structural_termination(m).status == T for m in program.get_modules())


def test_module_results_follow_the_first_occurrence_of_each_module():
    setting = module_setting()
    repository = setting[1]
    a, b = parse_program(A, B, setting=setting).get_modules()
    data = X.ModuleProgramData()
    data.entry_module = b.get_index()
    data.modules = [b.get_index(), a.get_index(), b.get_index()]
    repeated = repository.get_or_create(data)
    result = XD.structural_termination(repeated)
    assert len(result.module_results) == 2
    assert [str(r.get_symbol()) for r in result.recursive_call_rules] == ["call_a", "call_b"]
    assert [str(r.get_symbol()) for r in XD.incomplete_structural_termination(repeated).recursive_call_rules] == ["call_a", "call_b"]


def test_the_reference_program():
    planning_domain, repository = module_setting()
    program = XD.ModuleFactory.create_vashe_et_al_icaps2024_program(planning_domain, repository)
    result = XD.structural_termination(program)
    assert result.recursive_call_rules == [] and XD.incomplete_structural_termination(program).recursive_call_rules == []
    assert len(result.module_results) == len(program.get_modules())


def test_defaults_and_refused_arguments():
    m = parse(FLIP)
    program = parse_program(A, B)

    def summary(result):
        sieve = result.sieve_result
        return (result.status, result.incomplete_result.status, sieve.counterexample.get_num_edges(), symbols(sieve.surviving_rules))

    assert summary(XD.structural_termination(m)) == summary(XD.structural_termination(m, 10, True, True))
    by_name = XD.structural_termination(module=m, max_features=10, use_incomplete_preprocessing=True, use_memory_scc_scope=True)
    assert summary(by_name) == summary(XD.structural_termination(m))
    assert XD.structural_termination(program=program).status == N
    assert XD.incomplete_structural_termination(program=program, use_memory_scc_scope=False).status == IU
    for call in (
        lambda: XD.structural_termination(m, use_incomplete_preprocessing=1),
        lambda: XD.structural_termination(m, use_memory_scc_scope=None),
        lambda: XD.structural_termination(m, max_features=-1),
        lambda: XD.structural_termination(m, max_features=2**64),
        lambda: XD.structural_termination(program, 10, 0),
        lambda: XD.incomplete_structural_termination(program, None),
        lambda: XD.incomplete_structural_termination(m, 1),
        lambda: XD.structural_termination(None),
        lambda: XD.incomplete_structural_termination("m"),
    ):
        with pytest.raises(TypeError):
            call()


@pytest.mark.parametrize(("limit", "shown"), [(-1, "-1"), (2**64, "an int of 2**64 or more"), (1.5, "float"), (None, "None"), ("10", "str")])
def test_a_refused_feature_limit_names_the_argument(limit, shown):
    message = f"structural_termination(max_features=...): expected an int in [0, 18446744073709551615], got {shown}"
    for tested in (parse(FLIP), parse_program(A, B)):
        with pytest.raises(TypeError) as refusal:
            XD.structural_termination(tested, max_features=limit)
        assert str(refusal.value) == message


def test_surface():
    public = [n for n in vars(XD) if not n.startswith("_")]
    assert public[public.index("parse_modules") + 1 :] == [
        "StructuralTerminationStatus",
        "IncompleteStructuralTerminationStatus",
        "IncompleteBlockingReason",
        "IncompleteSurvivingRule",
        "ModuleIncompleteStructuralTerminationResult",
        "ModuleProgramIncompleteStructuralTerminationResult",
        "ModulePolicyGraphVertexLabel",
        "ModulePolicyGraph",
        "SccStructuralTerminationResult",
        "ModuleSieveStructuralTerminationResult",
        "ModuleStructuralTerminationResult",
        "ModuleProgramStructuralTerminationResult",
        "structural_termination",
        "incomplete_structural_termination",
    ]
    assert [(s.name, s.value) for s in XD.StructuralTerminationStatus] == [("TERMINATING", 0), ("NON_TERMINATING", 1)]
    assert [(s.name, s.value) for s in XD.IncompleteStructuralTerminationStatus] == [("TERMINATING", 0), ("UNKNOWN", 1)]
    x = "vurevoz._vurevoz.kr.ps.ext"
    flags = "use_incomplete_preprocessing: bool = True, use_memory_scc_scope: bool = True"
    assert XD.structural_termination.__doc__.splitlines()[:2] == [
        f"structural_termination(module: {x}.Module, max_features: int = 10, {flags}) -> {x}.dl.ModuleStructuralTerminationResult",
        f"structural_termination(program: {x}.ModuleProgram, max_features: int = 10, {flags}) -> {x}.dl.ModuleProgramStructuralTerminationResult",
    ]
    assert XD.incomplete_structural_termination.__doc__.splitlines()[:2] == [
        f"incomplete_structural_termination(module: {x}.Module, use_memory_scc_scope: bool = True) -> {x}.dl.ModuleIncompleteStructuralTerminationResult",
        f"incomplete_structural_termination(program: {x}.ModuleProgram, use_memory_scc_scope: bool = True) -> {x}.dl.ModuleProgramIncompleteStructuralTerminationResult",
    ]
    for text in (
        "Decide structural termination with configurable feature limit and optional memory-SCC-scoped incomplete preprocessing.",
        "Conservatively decide structural termination of a module program, including inter-module call graph cycles.",
    ):
        assert text in XD.structural_termination.__doc__
    for text in (
        "Apply the sound incomplete termination proof within residual memory SCCs by default.",
        "Apply the incomplete proof to every module using residual memory SCCs by default and reject recursive or unresolved calls.",
    ):
        assert text in XD.incomplete_structural_termination.__doc__
    # The blocking reason's properties carry their signatures alone, unlike the sketch twins'.
    for member in (XD.IncompleteBlockingReason.feature, XD.IncompleteBlockingReason.opposing_rules):
        assert member.__doc__.startswith("(self) -> ") and "\n" not in member.__doc__


MEMBERS = {
    "IncompleteBlockingReason": ["feature", "opposing_rules"],
    "IncompleteSurvivingRule": ["rule", "blocking_reasons"],
    "ModuleIncompleteStructuralTerminationResult": ["status", "surviving_rules", "is_terminating"],
    "ModuleProgramIncompleteStructuralTerminationResult": ["status", "module_results", "recursive_call_rules", "is_terminating"],
    "ModulePolicyGraphVertexLabel": ["boolean_values", "numerical_values", "memory_state"],
    "SccStructuralTerminationResult": ["booleans", "numericals"],
    "ModuleSieveStructuralTerminationResult": ["scc_results", "counterexample", "surviving_rules", "is_terminating"],
    "ModuleStructuralTerminationResult": ["status", "incomplete_result", "sieve_result", "is_terminating"],
    "ModuleProgramStructuralTerminationResult": ["status", "module_results", "recursive_call_rules", "is_terminating"],
}


def instances():
    """One object of each result class, by class name."""
    flip = XD.structural_termination(parse(FLIP))
    program = parse_program(A, B)
    survivor = flip.incomplete_result.surviving_rules[0]
    objects = [
        survivor.blocking_reasons[0],
        survivor,
        flip.incomplete_result,
        XD.incomplete_structural_termination(program),
        flip.sieve_result.counterexample.get_vertex_property(0),
        flip.sieve_result.scc_results[0],
        flip.sieve_result,
        flip,
        XD.structural_termination(program),
    ]
    return {type(o).__name__: o for o in objects}


@pytest.mark.parametrize(("name", "members"), MEMBERS.items(), ids=MEMBERS.keys())
def test_result_classes_are_read_only_without_constructor_or_text(name, members):
    cls = getattr(XD, name)
    assert [n for n in vars(cls) if not n.startswith("_")] == members
    with pytest.raises(TypeError):
        cls()
    assert cls.__repr__ is object.__repr__ and cls.__str__ is object.__str__
    obj = instances()[name]
    for member in members:
        if member != "is_terminating":
            with pytest.raises(AttributeError):
                setattr(obj, member, getattr(obj, member))


def test_module_policy_graph_class():
    graph = XD.structural_termination(parse(FLIP)).sieve_result.counterexample
    assert [n for n in vars(XD.ModulePolicyGraph) if not n.startswith("_")] == [
        "get_num_vertices",
        "get_num_edges",
        "get_vertex_indices",
        "get_edge_indices",
        "get_source",
        "get_target",
        "find_edge_cycle",
        "get_vertex_property",
        "get_edge_property",
        "get_out_edge_indices",
        "get_out_degree",
        "get_successor_indices",
    ]
    assert XD.ModulePolicyGraph.find_edge_cycle.__doc__.endswith("Return one closed path of edge indices, or an empty list if acyclic.")
    with pytest.raises(TypeError):
        XD.ModulePolicyGraph()
    assert XD.ModulePolicyGraph.__repr__ is object.__repr__ and XD.ModulePolicyGraph.__str__ is object.__str__
    assert [type(i).__name__ for i in (graph.get_vertex_indices(), graph.get_edge_indices(), graph.get_out_edge_indices(0))] == [
        "vertex index iterator",
        "edge index iterator",
        "out edge index iterator",
    ]
    assert list(graph.get_out_edge_indices(0)) == [0] and graph.get_successor_indices(0) == [1] and graph.get_out_degree(1) == 1
    copy = graph.get_vertex_property(0)
    assert copy is not graph.get_vertex_property(0) and copy == graph.get_vertex_property(0)
    for method in ("get_vertex_property", "get_out_edge_indices", "get_out_degree", "get_successor_indices"):
        with pytest.raises(IndexError, match=r"^Vertex index 7 is out of range for a graph with 2 vertices\.$"):
            getattr(graph, method)(7)
    for method in ("get_source", "get_target", "get_edge_property"):
        with pytest.raises(IndexError, match=r"^Edge index 2 is out of range for a graph with 2 edges\.$"):
            getattr(graph, method)(2)
    with pytest.raises(TypeError):
        graph.get_source(-1)


def test_labels_compare_and_are_unhashable():
    graph = XD.structural_termination(parse(FLIP)).sieve_result.counterexample
    low, high = graph.get_vertex_property(0), graph.get_vertex_property(1)
    assert (low < high, low <= high, high > low, high >= low, low == high) == (True, True, True, True, False)
    assert XD.ModulePolicyGraphVertexLabel.__hash__ is None
    with pytest.raises(TypeError):
        hash(low)
    # Equal values and memory-state index, but memory states of two repositories: unequal, ordered by repository.
    planning_domain, _ = module_setting()
    factory = X.RepositoryFactory()
    first, second = (
        XD.structural_termination(XD.parse_module(FLIP, planning_domain, repository)).sieve_result.counterexample.get_vertex_property(0)
        for repository in (factory.create(fresh_constructors(planning_domain)), factory.create(fresh_constructors(planning_domain)))
    )
    assert first.memory_state.get_index() == second.memory_state.get_index()
    assert first != second and first < second and not second < first and second >= first


def test_results_outlive_their_arguments():
    program = parse_program(A, B)
    results = [XD.structural_termination(program), XD.incomplete_structural_termination(program)]
    flip = XD.structural_termination(parse(FLIP))
    graph = flip.sieve_result.counterexample
    assert graph is flip.sieve_result.counterexample
    label = graph.get_vertex_property(1)
    memory_state = label.memory_state
    rule = graph.get_edge_property(0)
    reason = flip.incomplete_result.surviving_rules[0].blocking_reasons[0]
    expected = [symbols(r.recursive_call_rules) for r in results]
    del program, flip, graph, label
    gc.collect()
    assert [symbols(r.recursive_call_rules) for r in results] == expected
    first, second = results[0].recursive_call_rules, results[0].recursive_call_rules
    assert first is not second and first == second
    assert memory_state.get_name() == "s0" and str(rule.get_symbol()) in ("off", "on")
    assert str(reason.feature.get_symbol()) == "b" and symbols(reason.opposing_rules) in (["off"], ["on"])
    nested = results[0].module_results[0]
    del results
    gc.collect()
    assert nested.status == T
