"""Stepping module programs with the successor expander of `kr.ps.ext`: the internal steps (load,
choose, call, return, the program's end), the external ones (labeled successors, matching rules and
their steps), and the reference program run to its end on blocks tasks.

Unless said otherwise the task is blocks4ops p3: a on b on c, c on the table, the arm empty; the
only applicable action is (unstack a b)."""

import random

import pytest
from expander_helpers import CALL_DEPTH, Expansion, drive, frame, random_blocks_problem
from module_helpers import call_body, do_body, feature, group, load_body, module, program
from planning_helpers import Search
from search_helpers import replays
from vurevoz._vurevoz import kr

X = kr.ps.ext
INTERNAL, EXTERNAL = X.ExecutionPhase.INTERNAL, X.ExecutionPhase.EXTERNAL
KINDS = ["ground", "lifted"]
ALL = "concept{0, 1, 2}"

FEATURES = " ".join(
    [
        feature("concept", "top", "(c_top)"),
        feature("concept", "clear", '(c_atomic_state "clear")'),
        feature("concept", "held", '(c_atomic_state "holding")'),
        feature("role", "on", '(r_atomic_state "on")'),
        feature("boolean", "holding", '(b_nonempty (c_atomic_state "holding"))'),
        feature("boolean", "r_on_table", '(b_nonempty (c_and (c_register r) (c_atomic_state "ontable")))'),
        feature("numerical", "clears", '(n_count (c_atomic_state "clear"))'),
        feature("numerical", "rc", '(n_count (c_and (c_register r) (c_atomic_state "clear")))'),
    ]
)
# (c_top) and (c_argument x) in a module that takes x.
CALLEE_FEATURES = feature("concept", "top", "(c_top)") + " " + feature("concept", "x", "(c_argument x)")


def main(*rules, memory="s0 s1 s2"):
    return module("m", arguments="", registers="(:concept r) (:role q)", memory=memory, features=FEATURES, rules=" ".join(rules))


def callee(rules="", arguments="(:concept x)"):
    return module("n", arguments=arguments, entry="t0", memory="t0 t1", features=CALLEE_FEATURES, rules=rules)


def load(symbol, feature_name="top", target="s1", conditions="", effects="", keyword="load", source="s0", category="concept"):
    effects = f"(:effects {effects})" if effects else ""
    register = f"(:register ({':concept r' if category == 'concept' else ':role q'}))"
    body = load_body(conditions, f"(:{category} {feature_name})", register, effects, keyword=keyword)
    return group(symbol, body, source=source, target=target)


def sketch(symbol, effects="", conditions="", source="s0", target="s1"):
    return group(symbol, f"(:sketch (:conditions {conditions}) (:effects {effects}))", source=source, target=target)


def do(symbol, action, arguments, effects="", conditions="", source="s0", target="s1"):
    return group(symbol, do_body(conditions, f'"{action}"', arguments, effects), source=source, target=target)


def call(symbol, name="n", arguments="top", source="s0", target="s1", conditions=""):
    return group(symbol, call_body(conditions, name, arguments), source=source, target=target)


SAME = "the state itself"
GOAL_HOLDS = (
    "(define (problem goal) (:domain blocks4ops) (:objects a b c - block) (:init (clear a) (on a b) (on b c) (ontable c) (handempty)) (:goal (and (on a b))))"
)


def entered(name="m", memory_state="s1", concepts=(), roles=()):
    return frame(name, memory_state, concepts, roles=roles)


# (case, program text or module texts (as `Expansion` takes them), problem text, steps taken from the initial state (method, position) to the
# inspected state, its phase, method, expected steps as (status, rule symbol or None, target frame
# text or SAME, target phase))
CASES = [
    ("load the first object", program("m", main(load("ld"))), None, [], INTERNAL, "load_steps", [("applied", "ld", entered(concepts=["a"]), INTERNAL)]),
    (
        "effects filter a load",
        program("m", main(load("ld", effects="(positive r_on_table)"))),
        None,
        [],
        INTERNAL,
        "load_steps",
        [("applied", "ld", entered(concepts=["c"]), INTERNAL)],
    ),
    ("a load over nothing fails", program("m", main(load("ld", "held"))), None, [], INTERNAL, "load_steps", [("failure", "ld", SAME, INTERNAL)]),
    (
        "loads in rule order",
        program("m", main(load("ld1"), load("ld2", effects="(positive r_on_table)", target="s2"))),
        None,
        [],
        INTERNAL,
        "load_steps",
        [("applied", "ld1", entered(concepts=["a"]), INTERNAL), ("applied", "ld2", entered(memory_state="s2", concepts=["c"]), INTERNAL)],
    ),
    ("a disabled load gives no step", program("m", main(load("ld", conditions="(positive holding)"))), None, [], EXTERNAL, "load_steps", []),
    (
        "a role load takes the first pair",
        program("m", main(load("ld", "on", category="role"))),
        None,
        [],
        INTERNAL,
        "load_steps",
        [("applied", "ld", entered(roles=["(a, b)"]), INTERNAL)],
    ),
    (
        "a role choose per pair, row by row",
        program("m", main(load("ch", "on", category="role", keyword="choose"))),
        None,
        [],
        INTERNAL,
        "choose_steps",
        [("applied", "ch", entered(roles=[pair]), INTERNAL) for pair in ("(a, b)", "(b, c)")],
    ),
    (
        "a count that increases",
        program("m", main(load("ch", keyword="choose", effects="(increases rc)"))),
        None,
        [],
        INTERNAL,
        "choose_steps",
        [("applied", "ch", entered(concepts=["a"]), INTERNAL)],
    ),
    (
        "a count that stays",
        program("m", main(load("ch", keyword="choose", effects="(unchanged rc)"))),
        None,
        [],
        INTERNAL,
        "choose_steps",
        [("applied", "ch", entered(concepts=[name]), INTERNAL) for name in "bc"],
    ),
    (
        "no count decreases from nothing",
        program("m", main(load("ld", effects="(decreases rc)"))),
        None,
        [],
        INTERNAL,
        "load_steps",
        [("failure", "ld", SAME, INTERNAL)],
    ),
    (
        "a greater_zero condition holds",
        program("m", main(load("ld", conditions="(greater_zero clears)"))),
        None,
        [],
        INTERNAL,
        "load_steps",
        [("applied", "ld", entered(concepts=["a"]), INTERNAL)],
    ),
    ("an equal_zero condition fails", program("m", main(load("ld", conditions="(equal_zero clears)"))), None, [], EXTERNAL, "load_steps", []),
    (
        "a choose per object",
        program("m", main(load("ch", keyword="choose"))),
        None,
        [],
        INTERNAL,
        "choose_steps",
        [("applied", "ch", entered(concepts=[name]), INTERNAL) for name in "abc"],
    ),
    (
        "effects filter choices",
        program("m", main(load("ch", keyword="choose", effects="(negative r_on_table)"))),
        None,
        [],
        INTERNAL,
        "choose_steps",
        [("applied", "ch", entered(concepts=[name]), INTERNAL) for name in "ab"],
    ),
    (
        "a choose over nothing fails",
        program("m", main(load("ch", "held", keyword="choose"))),
        None,
        [],
        INTERNAL,
        "choose_steps",
        [("failure", "ch", SAME, INTERNAL)],
    ),
    (
        "an enabled load makes the target internal",
        program("m", main(load("ld"), load("ld2", source="s1", target="s2"))),
        None,
        [],
        INTERNAL,
        "load_steps",
        [("applied", "ld", entered(concepts=["a"]), INTERNAL)],
    ),
    (
        "a sketch rule alone makes the target external",
        program("m", main(load("ld"), sketch("sk", source="s1", target="s2"))),
        None,
        [],
        INTERNAL,
        "load_steps",
        [("applied", "ld", entered(concepts=["a"]), EXTERNAL)],
    ),
    (
        "a disabled load makes the target external",
        program("m", main(load("ld"), load("ld2", conditions="(positive holding)", source="s1", target="s2"))),
        None,
        [],
        INTERNAL,
        "load_steps",
        [("applied", "ld", entered(concepts=["a"]), EXTERNAL)],
    ),
    (
        "a call enters the callee with the arguments",
        program("m", main(call("cl")), callee()),
        None,
        [],
        INTERNAL,
        "control_steps",
        [("applied", "cl", frame("n", "t0", arguments=[ALL], caller=frame("m", "s1")), INTERNAL)],
    ),
    (
        "a callee at a rule that leads on is external",
        program("m", main(call("cl")), callee(sketch("sk", source="t0", target="t1"))),
        None,
        [],
        INTERNAL,
        "control_steps",
        [("applied", "cl", frame("n", "t0", arguments=[ALL], caller=frame("m", "s1")), EXTERNAL)],
    ),
    (
        "a final callee returns with the caller's registers",
        program("m", main(load("ld"), call("cl", source="s1", target="s2")), callee()),
        None,
        [("load_steps", 0), ("control_steps", 0)],
        INTERNAL,
        "control_steps",
        [("restored_caller", None, frame("m", "s2", ["a"]), INTERNAL)],
    ),
    (
        "a call passes its categories in any order",
        program("m", main(call("cl", arguments="holding top clears")), callee(arguments="(:concept x) (:numerical k) (:boolean f)")),
        None,
        [],
        INTERNAL,
        "control_steps",
        [("applied", "cl", frame("n", "t0", arguments=[ALL], booleans=["false"], numericals=["1"], caller=frame("m", "s1")), INTERNAL)],
    ),
    # Calls that the program reader refuses, in programs made of modules read alone.
    ("an unknown callee", [main(call("cl", name="nobody"))], None, [], INTERNAL, "control_steps", [("malformed_call", "cl", SAME, INTERNAL)]),
    ("an argument count mismatch", [main(call("cl", arguments="")), callee()], None, [], INTERNAL, "control_steps", [("malformed_call", "cl", SAME, INTERNAL)]),
    (
        "an argument category mismatch",
        [main(call("cl", arguments="holding")), callee()],
        None,
        [],
        INTERNAL,
        "control_steps",
        [("malformed_call", "cl", SAME, INTERNAL)],
    ),
    ("the entry frame's end off the goal", program("m", main(memory="s0")), None, [], INTERNAL, "control_steps", [("failure", None, SAME, INTERNAL)]),
    ("the entry frame's end at the goal", program("m", main(memory="s0")), GOAL_HOLDS, [], INTERNAL, "control_steps", [("success", None, SAME, INTERNAL)]),
    (
        "no rule fits a successor",
        program("m", main(do("st", "stack", "top top"))),
        None,
        [],
        EXTERNAL,
        "control_steps",
        [("no_applicable_action", None, SAME, EXTERNAL)],
    ),
    ("a rule fits a successor", program("m", main(do("un", "unstack", "top top"))), None, [], EXTERNAL, "control_steps", []),
    ("loads and chooses give no control step", program("m", main(load("ld"))), None, [], INTERNAL, "control_steps", []),
]


@pytest.mark.parametrize("kind", KINDS)
@pytest.mark.parametrize("case, text, problem_text, path, phase, method, expected", CASES, ids=[case[0] for case in CASES])
def test_step_semantics(kind, case, text, problem_text, path, phase, method, expected):
    expansion = Expansion(kind, text, problem_text=problem_text)
    expander = expansion.expander
    state = expander.initial_state()
    for taken, position in path:
        state = getattr(expander, taken)(state)[position].target
    assert state.phase == phase
    steps = getattr(expander, method)(state)
    got = []
    for step in steps:
        assert step.state_transition is None
        target = SAME if step.target == state else str(step.target.call_stack)
        got.append((step.status, step.rule.get_symbol() if step.rule else None, target, step.target.phase))
    assert got == expected


def test_the_program_reader_refuses_exactly_the_calls_that_step_as_malformed():
    """Random calls of m's features to a module of random declarations, or to one the program does
    not hold, half of them passing a feature per declaration in a shuffled order: the program reader
    reads the program exactly when the call, stepped in the same program made of the modules read
    alone, is no malformed call."""
    generator = random.Random(11)
    feature_of = {"concept": "top", "role": "on", "boolean": "holding", "numerical": "clears"}
    for _ in range(60):
        declared = [generator.choice(list(feature_of)) for _ in range(generator.randint(0, 3))]
        declarations = " ".join(f"(:{category} a{i})" for i, category in enumerate(declared))
        if generator.random() < 0.5:
            passed = " ".join(generator.sample([feature_of[category] for category in declared], len(declared)))
        else:
            passed = " ".join(generator.choice(list(feature_of.values())) for _ in range(generator.randint(0, 3)))
        name = generator.choice(["n", "n", "n", "absent"])
        modules = [main(call("cl", name=name, arguments=passed)), module("n", arguments=declarations, registers="", entry="t0", memory="t0", features="")]
        expansion = Expansion("ground", modules)
        [step] = expansion.expander.control_steps(expansion.expander.initial_state())
        try:
            Expansion("ground", program("m", *modules))
            read = True
        except (kr.UndefinedSymbolError, kr.ArityMismatchError):
            read = False
        assert read == (step.status != "malformed_call"), (declarations, passed, name)


@pytest.mark.parametrize("kind", KINDS)
def test_the_call_depth_limit(kind):
    """A call stack holds at most CALL_DEPTH frames: the call from the deepest frame is cut, a step that
    names the bound and stays where it is, by `control_steps` and by `apply` alike."""
    expansion = Expansion(kind, program("m", main(call("self", name="m", arguments=""))))
    expander = expansion.expander
    state = expander.initial_state()
    for depth in range(1, CALL_DEPTH):
        steps = expander.control_steps(state)
        assert [step.status for step in steps] == ["applied"]
        state = steps[0].target
    assert str(state).count("CallStack(") == CALL_DEPTH
    rule = expansion.rule("m", "self")
    for step in expander.control_steps(state) + [expander.apply(state, rule)]:
        assert (step.status, step.target == state, step.rule == rule, step.state_transition) == ("out_of_states", True, True, None)


def test_a_register_beyond_the_four_slots():
    expansion = Expansion("ground", program("m", main()))
    repository = expansion.context.domain_context.ext_repository
    dl = repository.get_dl_repository()
    declaration = kr.dl.ext.ConceptRegisterData()
    declaration.name, declaration.identifier = "big", kr.dl.ext.ConceptRegisterIdentifier(4294967295)
    top = expansion.program.get_entry_module().get_concept_features()[0]
    states = [_intern(repository, "MemoryState", name=name).get_index() for name in ("s0", "s1")]
    rule = X.ConceptLoadRuleData()
    rule.source, rule.target, rule.feature, rule.reg = states[0], states[1], top.get_index(), dl.get_or_create(declaration).get_index()
    variant = _intern(repository, "RuleVariant", symbol="ld", variant=repository.get_or_create(rule).get_index())
    data = X.ModuleData()
    data.symbol = _intern(repository, "ModuleSymbol", name="m").get_index()
    data.entry_memory_state, data.memory_states = states[0], states
    data.concept_features = [top.get_index()]
    data.memory_transitions = [[variant.get_index()]]
    entry = repository.get_or_create(data)
    program_data = X.ModuleProgramData()
    program_data.entry_module, program_data.modules = entry.get_index(), [entry.get_index()]
    expander = X.GroundSuccessorExpander(expansion.context, repository.get_or_create(program_data))
    state = expander.initial_state()
    message = "^concept register identifier 4294967295 is out of range; max registers is 4.$"
    with pytest.raises(IndexError, match=message):
        expander.load_steps(state)
    with pytest.raises(IndexError, match=message):
        expander.apply(state, variant)


def _intern(repository, family, **fields):
    data = getattr(X, f"{family}Data")()
    for name, value in fields.items():
        setattr(data, name, value)
    return repository.get_or_create(data)


# External stepping on p3, from the initial state: (rule symbols in order, the one matching
# (unstack a b)). A do rule fits by action name, arity and argument denotations, a sketch rule by its
# effects; disabled rules are skipped.
EXTERNAL_RULES = [
    do("pick", "pick-up", "top"),
    do("wrong", "unstack", "clear clear"),
    do("disabled", "unstack", "top top", conditions="(positive holding)"),
    sketch("not_holding", effects="(negative holding)"),
    do("un", "unstack", "top top", effects="(positive holding)", target="s2"),
    sketch("sk", effects="(positive holding)"),
]


@pytest.fixture(params=KINDS)
def external(request):
    return Expansion(request.param, program("m", main(*EXTERNAL_RULES)))


def test_labeled_successors_are_the_planning_successors(external):
    expander = external.expander
    search = Search(external.task, external.kind)
    state = expander.initial_state()
    nodes = expander.labeled_successors(state)
    expected = search.generator.get_labeled_successor_nodes(search.make_node(state.state, 0.0))
    assert [(str(n.label), n.node.state.get_index(), n.node.metric) for n in nodes] == [
        (str(n.label), n.node.state.get_index(), n.node.metric) for n in expected
    ]
    # A state further on: after (unstack a b), a is held.
    held = expander.apply(state, external.rule("m", "un"), nodes[0].label, nodes[0].node.state).target
    assert sorted(str(n.label) for n in expander.labeled_successors(held)) == ["(put-down a)", "(stack a b)"]


def test_matching_rules_and_their_steps(external):
    expander = external.expander
    state = expander.initial_state()
    [node] = expander.labeled_successors(state)
    assert str(node.label) == "(unstack a b)"
    rule = expander.matching_rule(state, node.label, node.node.state)
    assert rule == external.rule("m", "un")
    step = expander.apply(state, rule, node.label, node.node.state)
    assert (step.status, step.rule, step.target.state, step.target.phase) == ("applied", rule, node.node.state, INTERNAL)
    assert (str(step.state_transition.action), step.state_transition.cost) == ("(unstack a b)", 1.0)
    assert str(step.target.call_stack) == frame("m", "s2")
    # The later sketch rule fits the same transition; the earlier ones do not.
    sketch_step = expander.apply(state, external.rule("m", "sk"), node.label, node.node.state)
    assert sketch_step.status == "applied" and str(sketch_step.target.call_stack) == frame("m", "s1")
    for symbol in ("pick", "wrong", "disabled", "not_holding"):
        assert expander.apply(state, external.rule("m", symbol), node.label, node.node.state) is None
    # From s2 (no rule), nothing matches.
    assert expander.matching_rule(step.target, node.label, node.node.state) is None


def test_apply_refuses_what_is_no_enabled_fitting_rule_of_the_frame():
    rules = [load("ld"), sketch("sk", effects="(positive holding)"), sketch("later", source="s1", target="s2")]
    expansion = Expansion("ground", program("m", main(*rules)))
    expander = expansion.expander
    state = expander.initial_state()
    [node] = expander.labeled_successors(state)
    sk, later, ld = (expansion.rule("m", symbol) for symbol in ("sk", "later", "ld"))
    assert expander.apply(state, sk) is None and expander.apply(state, sk, node.label) is None
    assert expander.apply(state, later, node.label, node.node.state) is None
    assert expander.apply(state, ld, node.label, node.node.state) is None
    # A load rule gives its load step; the same rule of another repository is none of the program's.
    step = expander.apply(state, ld)
    assert (step.status, str(step.target.call_stack)) == ("applied", frame("m", "s1", ["a"]))
    foreign = X.dl.parse_module_program(
        program("m", main(*rules)), expansion.task.domain, X.RepositoryFactory().create(kr.dl.ext.ConstructorRepositoryFactory().create(expansion.task.domain))
    )
    other = next(v for group in foreign.get_entry_module().get_memory_transitions() for v in group if v.get_symbol() == "ld")
    assert other.get_index() == ld.get_index()
    with pytest.raises(ValueError, match="^The rule must be a rule of the expander's program.$"):
        expander.apply(state, other)


REFERENCE_FIXTURES = ["p3.pddl", "p4.pddl", "table4.pddl"]
RANDOM_TASKS = [(blocks, seed) for blocks, seed in ((5, 1), (8, 2), (10, 3), (12, 4), (12, 5))]


def reference_run(kind, problem=None, problem_text=None):
    expansion = Expansion(kind, problem=problem or "p3.pddl", problem_text=problem_text)
    actions = drive(expansion)
    assert replays(expansion.task, actions)
    return actions


@pytest.mark.parametrize(
    "problem, problem_text",
    [(fixture, None) for fixture in REFERENCE_FIXTURES] + [(None, random_blocks_problem(*task)) for task in RANDOM_TASKS],
    ids=REFERENCE_FIXTURES + [f"random-{blocks}-{seed}" for blocks, seed in RANDOM_TASKS],
)
def test_the_reference_program_solves_blocks_tasks(problem, problem_text):
    ground = reference_run("ground", problem, problem_text)
    assert ground == reference_run("lifted", problem, problem_text)
