"""`find_ground_solution` and `find_lifted_solution` of `kr.ps.ext`: the kr stand-in's search over
the execution states of a module program, its outcomes and limits, its proof graph and plan, the
released interpreter lock, the busy mark and the interrupt hook.

Small programs are parsed into the task context's Ext policy repository over blocks4ops p3 (a on b
on c, c on the table, the arm empty) unless a row names another problem."""

import _thread
import gc
import threading
import time
from datetime import timedelta
from pathlib import Path

import pytest
from expander_helpers import CALL_DEPTH, Expansion, drive, random_blocks_problem, road
from module_helpers import call_body, feature, group, load_body, module, program
from search_helpers import gripper_problem, planning_task, replays, task_context
from vurevoz._vurevoz import kr

X = kr.ps.ext
STATUS = X.ModuleProgramProofStatus
KINDS = ["ground", "lifted"]
BUSY = "^The task context is in use by a running search.$"

FEATURES = " ".join(
    [
        feature("concept", "top", "(c_top)"),
        feature("boolean", "r_on_table", '(b_nonempty (c_and (c_register r) (c_atomic_state "ontable")))'),
        feature("numerical", "rc", '(n_count (c_and (c_register r) (c_atomic_state "clear")))'),
    ]
)
REGISTER = "(:register (:concept r))"


def entry(*rules, memory="s0 s1 s2", arguments="", features=FEATURES):
    return program("m", module("m", arguments=arguments, registers="(:concept r)", memory=memory, features=features, rules=" ".join(rules)))


def load(symbol, source="s0", target="s1", conditions="", effects="", keyword="load", concept="top"):
    effects = f"(:effects {effects})" if effects else ""
    return group(symbol, load_body(conditions, f"(:concept {concept})", REGISTER, effects, keyword=keyword), source=source, target=target)


def sketch(symbol, source="s0", target="s1"):
    return group(symbol, "(:sketch (:conditions) (:effects))", source=source, target=target)


SELF_CALL = entry(group("self", call_body("", "m", ""), source="s0", target="s1"))


def bare(symbol, memory, rules=""):
    """A module without arguments, registers or features, entered at its first memory state."""
    return module(symbol, arguments="", registers="", entry=memory.split()[0], memory=memory, features="", rules=rules)


# From the entry's s0 a call of a module that calls itself without end, then a call of one
# that returns at once: the first choice is cut at the call depth, the second ends the run.
CUT_BESIDE_A_SOLUTION = program(
    "m",
    bare("m", "s0 s1", group("deep", call_body("", "endless", "")) + " " + group("once", call_body("", "returns", ""))),
    bare("endless", "t0 t1", group("again", call_body("", "endless", ""), source="t0", target="t1")),
    bare("returns", "f0"),
)
LOAD_LOOP = entry(load("there"), load("back", source="s1", target="s0"))
# A load over the empty concept of held blocks leads nowhere, and its enabled conditions keep the
# sketch rule beside it from being tried.
EMPTY_LOAD = entry(load("ld", concept="held"), sketch("sk"), features=FEATURES + " " + feature("concept", "held", '(c_atomic_state "holding")'))
NO_GOAL = entry(load("ld"), memory="s0 s1")
# Choosing r among the objects whose choice leaves the count of clear registers unchanged (b, then
# c); only with r on the table (c) does a load lead to the final memory state, where the goal holds.
CHOOSE = entry(load("ch", keyword="choose", effects="(unchanged rc)"), load("ld", source="s1", target="s2", conditions="(positive r_on_table)"))
GOAL_HOLDS = (
    "(define (problem goal) (:domain blocks4ops) (:objects a b c - block) (:init (clear a) (on a b) (on b c) (ontable c) (handempty)) (:goal (and (on a b))))"
)
# Two blocks on the table and the goal of holding a: (pick-up a) succeeds, (pick-up b) does not.
PICK = entry(sketch("any"), memory="s0 s1")
HOLD_A = "(define (problem hold) (:domain blocks4ops) (:objects a b - block) (:init (clear a) (clear b) (ontable a) (ontable b) (handempty)) (:goal (and (holding a))))"
# The entry module declares an argument that its entry frame does not have.
MISSING_ARGUMENT = entry(load("ld", concept="cx"), arguments="(:concept x)", features=FEATURES + " " + feature("concept", "cx", "(c_argument x)"))
# One sketch rule without conditions or effects from m0 to m0: every successor is an alternative.
LOOP = "(:program (:entry m) (:module (:symbol m) (:arguments) (:registers) (:entry m0) (:memory m0) (:features) (:rules " + sketch("loop", "m0", "m0") + ")))"


def options(kind, **values):
    made = getattr(X, f"{kind.capitalize()}ModuleProgramSearchOptions")()
    for name, value in values.items():
        setattr(made, name, value)
    return made


def find(kind, context, program_view, **values):
    return getattr(X, f"find_{kind}_solution")(context, program_view, options(kind, **values))


def search(expansion, **values):
    return find(expansion.kind, expansion.context, expansion.program, **values)


def counters(results):
    return (results.num_choice_points, results.num_binding_attempts, results.num_backtracks)


def plan_actions(results):
    return [str(node.label) for node in results.plan.labeled_succ_nodes]


def test_kr_ps_ext_defines_its_names_in_order():
    triple = lambda base: [base + "Index", base + "Data", base]
    rules = ["ConceptLoadRule", "RoleLoadRule", "ConceptChooseRule", "RoleChooseRule", "SketchRule", "DoRule", "CallRule"]
    executions = [
        "RegisterValues",
        "CallArguments",
        "CallStack",
        "ExecutionState",
        "ModuleProgramProofVertexLabel",
        "ModuleProgramProofGraph",
        "ModuleProgramProofResults",
        "ModuleProgramSearchOptions",
        "ModuleProgramExecutionStep",
        "SuccessorExpander",
    ]
    per_tag = lambda tag, functions: (
        [tag + name for name in ("ExecutionRepository", "ExecutionBuilder", "EvaluationContext", "EvaluationEnvironment")]
        + functions
        + [tag + name for name in executions]
    )
    expected = (
        ["Repository"]
        + triple("MemoryState")
        + triple("ModuleSymbol")
        + triple("ConditionVariant")
        + triple("EffectVariant")
        + [rule + "Index" for rule in rules]
        + [rule + "Data" for rule in rules]
        + rules
        + triple("RuleVariant")
        + triple("Module")
        + triple("ModuleProgram")
        + ["RepositoryFactory"]
        + ["ExecutionPhase", "ModuleProgramProofStatus", "ModuleProgramProofStateTransition", "ModuleProgramProofEdgeLabel"]
        + ["GroundModuleProgramProofEdgeLabel", "LiftedModuleProgramProofEdgeLabel"]
        + per_tag("Ground", ["evaluate_feature_denotation", "evaluate"])
        + per_tag("Lifted", [])
        + ["find_ground_solution", "find_lifted_solution", "dl"]
    )
    assert [name for name in vars(X) if not name.startswith("__")] == expected


# (case, program text (None: the reference program), problem text, options, expected status,
# dead ends, open states, whether the graph has a cycle, (choice points, binding attempts,
# backtracks)). The self-calling program's call from its deepest frame, vertex 4095, is cut: the
# search runs back up its 4095 calls and reaches the bound, not a failure.
CUT = CALL_DEPTH - 1
CASES = [
    ("a self-calling module ends at the call depth", SELF_CALL, None, {}, STATUS.OUT_OF_STATES, [], [CUT], False, (0, 0, CUT)),
    ("a universal self-calling module ends at the call depth", SELF_CALL, None, {"universal": True}, STATUS.OUT_OF_STATES, [], [CUT], False, (0, 0, CUT)),
    ("a choice past a cut call succeeds", CUT_BESIDE_A_SOLUTION, GOAL_HOLDS, {}, STATUS.SUCCESS, [], [CUT], False, (1, 0, CUT)),
    ("a universal choice past a cut call succeeds", CUT_BESIDE_A_SOLUTION, GOAL_HOLDS, {"universal": True}, STATUS.SUCCESS, [], [CUT], False, (1, 0, CUT)),
    ("a loop of loads", LOAD_LOOP, None, {}, STATUS.FAILURE, [], [], True, (0, 0, 2)),
    ("a load over nothing is a dead end", EMPTY_LOAD, None, {}, STATUS.FAILURE, [0], [], False, (0, 0, 0)),
    ("no goal at the entry module's end", NO_GOAL, None, {}, STATUS.FAILURE, [1], [], False, (0, 0, 1)),
    # The loop passes the goal state, but its one memory state has a rule: no run ends.
    ("a goal passed while a rule applies", LOOP, None, {}, STATUS.FAILURE, [], [], True, (16, 0, 21)),
    ("the state limit", None, None, {"max_num_states": 1}, STATUS.OUT_OF_STATES, [], [0], False, (0, 0, 0)),
    ("no state at all", None, None, {"max_num_states": 0}, STATUS.OUT_OF_STATES, [], [0], False, (0, 0, 0)),
    ("the time limit", None, None, {"max_time": timedelta(0)}, STATUS.OUT_OF_TIME, [], [0], False, (0, 0, 0)),
    ("a negative time limit", None, None, {"max_time": timedelta(seconds=-1)}, STATUS.OUT_OF_TIME, [], [0], False, (0, 0, 0)),
    ("a choice backtracks", CHOOSE, GOAL_HOLDS, {}, STATUS.SUCCESS, [1], [], False, (1, 2, 1)),
    ("a universal choice backtracks", CHOOSE, GOAL_HOLDS, {"universal": True}, STATUS.SUCCESS, [1], [], False, (1, 2, 1)),
    ("one successor succeeds", PICK, HOLD_A, {}, STATUS.SUCCESS, [], [], False, (1, 0, 0)),
    ("universal obligations fail with one successor", PICK, HOLD_A, {"universal": True}, STATUS.FAILURE, [2], [], False, (1, 0, 1)),
]


@pytest.mark.parametrize("kind", KINDS)
@pytest.mark.parametrize("case, text, problem_text, values, status, deadends, open_states, cyclic, counted", CASES, ids=[case[0] for case in CASES])
def test_search_outcomes(kind, case, text, problem_text, values, status, deadends, open_states, cyclic, counted):
    expansion = Expansion(kind, text, problem_text=problem_text)
    results = search(expansion, **values)
    graph = results.graph
    assert (results.status, results.deadend_states, results.open_states, counters(results)) == (status, deadends, open_states, counted)
    assert results.is_successful() == (status == STATUS.SUCCESS)
    assert graph.get_num_vertices() >= 1 and graph.get_vertex_property(0).is_initial
    assert results.cycle == (graph.find_edge_cycle() if status == STATUS.FAILURE else [])
    assert bool(results.cycle) == cyclic
    if status == STATUS.SUCCESS:
        assert results.choice_depth == counted[0] and replays(expansion.task, plan_actions(results))
    else:
        assert results.plan is None and results.choice_depth is None
    if "max_num_states" in values:
        assert graph.get_num_vertices() == 1 and graph.get_num_edges() == 0
    if "call" in case:
        assert str(graph.get_vertex_property(CUT).execution_state).count("CallStack(") == CALL_DEPTH
    if case.startswith("a goal passed"):
        assert any(graph.get_vertex_property(vertex).is_goal for vertex in graph.get_vertex_indices())


AT_GOAL = '(b_nonempty (c_and (c_atomic_state "at") (c_atomic_goal "at" true)))'
ROAD_FEATURES = feature("concept", "any", "(c_top)") + " " + feature("boolean", "done", AT_GOAL)
STEP = "(:sketch (:conditions (negative done)) (:effects))"
FINISH = load_body("(positive done)", "(:concept any)", REGISTER)
# One frame per road: a frame takes a road, then calls the module again until the goal holds.
RECURSIVE_WALK = program(
    "walk",
    module(
        "walk",
        arguments="",
        memory="s0 s1 s2 s3",
        features=ROAD_FEATURES,
        rules=" ".join(
            [
                group("step", STEP),
                group("deeper", call_body("(negative done)", "walk", ""), source="s1", target="s2"),
                group("finish", FINISH, source="s1", target="s3"),
            ]
        ),
    ),
)
# The same walk as a loop in one frame.
LOOP_WALK = program(
    "walk", module("walk", arguments="", memory="s0 s1", features=ROAD_FEATURES, rules=" ".join([group("step", STEP, target="s0"), group("finish", FINISH)]))
)

# (case, program, places, options, status, open states). The recursive walk of n places needs n - 1
# frames; its deepest frame's call (from state 2 * 4096 - 1) is cut on a longer road.
ROAD_CASES = [
    ("a recursion below the call depth", RECURSIVE_WALK, 1000, {}, STATUS.SUCCESS, []),
    ("a recursion at the call depth", RECURSIVE_WALK, CALL_DEPTH + 1, {}, STATUS.SUCCESS, []),
    ("a recursion past the call depth", RECURSIVE_WALK, CALL_DEPTH + 2, {}, STATUS.OUT_OF_STATES, [2 * CALL_DEPTH - 1]),
    ("a universal recursion past the call depth", RECURSIVE_WALK, CALL_DEPTH + 2, {"universal": True}, STATUS.OUT_OF_STATES, [2 * CALL_DEPTH - 1]),
    ("the state bound before the call depth", RECURSIVE_WALK, CALL_DEPTH + 2, {"max_num_states": 5}, STATUS.OUT_OF_STATES, [0, 1, 2, 3, 4]),
    ("a loop past the call depth", LOOP_WALK, CALL_DEPTH + 2, {}, STATUS.SUCCESS, []),
]


@pytest.mark.parametrize("kind", KINDS)
@pytest.mark.parametrize("case, text, places, values, status, open_states", ROAD_CASES, ids=[case[0] for case in ROAD_CASES])
def test_a_road_walked_by_recursion(kind, case, text, places, values, status, open_states):
    expansion = Expansion(kind, text, problem_text=road(places), domain="line")
    results = search(expansion, **values)
    assert (results.status, results.open_states, results.deadend_states, results.cycle) == (status, open_states, [], [])
    if status == STATUS.SUCCESS:
        assert plan_actions(results) == [f"(walk p{i} p{i + 1})" for i in range(places - 1)]
    else:
        assert results.plan is None


# The deepest state of a run cut at the call bound, its caller chain walked from Python up to the
# outermost frame as a script prints a run's stack, then dropped, and the state printed with its
# whole chain nested, all on a thread of 128 KiB of stack. Each caller once kept the frame it was
# read from alive, so the last one dropped freed the whole chain one native frame per link: a
# segmentation fault on such a stack.
WALK_UP_THE_CHAIN = """
import sys, threading
sys.path.insert(0, {helpers!r})
from expander_helpers import Expansion, road
from vurevoz._vurevoz import kr

expansion = Expansion({kind!r}, {text!r}, problem_text=road({places}), domain="line")
results = getattr(kr.ps.ext, "find_{kind}_solution")(expansion.context, expansion.program, getattr(kr.ps.ext, "{tag}ModuleProgramSearchOptions")())
deepest = results.graph.get_vertex_property(results.open_states[0]).execution_state
del expansion, results
threading.stack_size(128 * 1024)

def walk():
    frames, frame = 0, deepest.call_stack
    while frame is not None:
        frames, frame = frames + 1, frame.caller
    kept = [deepest.call_stack]
    while kept[-1].has_caller:
        kept.append(kept[-1].caller)
    outermost = kept[-1].module.get_name()
    del kept
    text = str(deepest)
    print(frames, outermost, text.count("CallStack(module=walk"), text.endswith("caller=<nullopt>" + ")" * frames + ")"))

thread = threading.Thread(target=walk)
thread.start()
thread.join()
"""


@pytest.mark.parametrize("kind", KINDS)
def test_a_caller_chain_at_the_call_depth_is_walked_and_dropped_on_a_small_stack(kind, run_python):
    helpers = str(Path(__file__).resolve().parents[3] / "helpers")
    script = WALK_UP_THE_CHAIN.format(helpers=helpers, kind=kind, tag=kind.capitalize(), text=RECURSIVE_WALK, places=CALL_DEPTH + 2)
    result = run_python(script)
    assert (result.returncode, result.stdout) == (0, f"{CALL_DEPTH} walk {CALL_DEPTH} True\n"), result.stderr


@pytest.mark.parametrize("kind", KINDS)
def test_help_names_the_call_depth(kind):
    expander = getattr(X, f"{kind.capitalize()}SuccessorExpander")
    for documented in (getattr(X, f"find_{kind}_solution"), expander, expander.control_steps):
        assert f"{CALL_DEPTH} frames" in documented.__doc__


def test_choice_points_shuffled_by_seed():
    orders = set()
    for seed in range(8):
        runs = [search(Expansion("ground", CHOOSE, problem_text=GOAL_HOLDS), shuffle_choice_points=True, random_seed=seed) for _ in range(2)]
        assert [r.status for r in runs] == [STATUS.SUCCESS] * 2
        assert counters(runs[0]) == counters(runs[1]) and runs[0].deadend_states == runs[1].deadend_states
        orders.add(runs[0].num_backtracks)
    # Some seed tries the dead end first, some the way to the goal.
    assert orders == {0, 1}


def _reference_problems():
    fixtures = [("p3.pddl", None), ("p4.pddl", None), ("table4.pddl", None)]
    randoms = [(None, random_blocks_problem(blocks, seed)) for blocks, seed in ((5, 1), (8, 2), (12, 4), (12, 5))]
    return fixtures + randoms


@pytest.mark.parametrize("universal", [False, True], ids=["existential", "universal"])
@pytest.mark.parametrize("kind", KINDS)
@pytest.mark.parametrize("problem, problem_text", _reference_problems(), ids=["p3", "p4", "table4", "random-5-1", "random-8-2", "random-12-4", "random-12-5"])
def test_the_reference_program_solves_blocks_tasks(problem, problem_text, kind, universal):
    expansion = Expansion(kind, problem=problem or "p3.pddl", problem_text=problem_text)
    results = search(expansion, universal=universal)
    assert results.status == STATUS.SUCCESS and results.is_successful()
    assert counters(results) == (0, 0, 0) and results.choice_depth == 0
    assert (results.deadend_states, results.open_states, results.cycle) == ([], [], [])
    actions = plan_actions(results)
    assert actions == drive(expansion) and replays(expansion.task, actions)
    plan = results.plan
    assert plan.length == len(actions) and plan.cost == len(actions)
    assert [node.node.metric for node in plan.labeled_succ_nodes] == [float(i + 1) for i in range(len(actions))]
    graph = results.graph
    initial = graph.get_vertex_property(0)
    assert initial.is_initial and initial.is_alive and not initial.is_unsolvable
    assert initial.state == plan.start_node.state and plan.start_node.metric == 0.0
    task = expansion.context.search_context.task
    restored = 0
    for vertex in graph.get_vertex_indices():
        label = graph.get_vertex_property(vertex)
        assert label.is_goal == task.is_goal(label.state) and label.is_initial == (vertex == 0)
    for edge in graph.get_edge_indices():
        label = graph.get_edge_property(edge)
        if label.rule is None:
            # A return to the caller: neither transition nor rule.
            source, target = (graph.get_vertex_property(v).execution_state for v in (graph.get_source(edge), graph.get_target(edge)))
            assert label.state_transition is None and str(label) == "rule=<none>" and hash(label) == 0x296BCC16F5
            assert target.call_stack == source.call_stack.caller
            restored += 1
        else:
            assert (label.state_transition is None) == (graph.get_vertex_property(graph.get_source(edge)).execution_state.phase == X.ExecutionPhase.INTERNAL)
    assert restored > 0


def test_classifiers_decide_success():
    expansion = Expansion("ground")
    repository = expansion.context.domain_context.uns_repository
    domain = expansion.task.domain
    plain = search(expansion)
    never = kr.uns.dl.ClassifierFactory.create_empty(repository)
    results = search(expansion, classifier=never)
    # The state where the program ends at the goal is a dead end now.
    assert results.status == STATUS.FAILURE and results.deadend_states == [plain.graph.get_num_vertices() - 1]
    graph = results.graph
    assert not any(graph.get_vertex_property(v).is_alive for v in graph.get_vertex_indices())
    assert graph.get_vertex_property(results.deadend_states[0]).is_goal
    always = kr.uns.dl.parse_classifier("(:classifier (:symbol t) (:features) (:expression (or (and))))", domain, repository)
    assert plan_actions(search(expansion, classifier=always)) == plan_actions(plain)
    gripper_task = planning_task()
    gripper = task_context("ground", gripper_task)
    stranger = kr.uns.dl.parse_classifier(
        "(:classifier (:symbol t) (:features) (:expression (or (and))))", gripper_task.domain, gripper.domain_context.uns_repository
    )
    with pytest.raises(ValueError, match=r"^The classifier was made for another PlanningDomain object than the task's: make both from one PlanningDomain\.$"):
        search(expansion, classifier=stranger)


def test_arguments():
    ground, lifted = Expansion("ground"), Expansion("lifted")
    for call in [
        lambda: X.find_ground_solution(lifted.context, ground.program, options("ground")),
        lambda: X.find_lifted_solution(lifted.context, lifted.program, options("ground")),
        lambda: X.find_ground_solution(ground.context, ground.program, options("lifted")),
        lambda: X.find_ground_solution(None, ground.program, options("ground")),
        lambda: X.find_ground_solution(ground.context, None, options("ground")),
        lambda: X.find_ground_solution(ground.context, ground.program, None),
    ]:
        with pytest.raises(TypeError):
            call()
    # A program of another task context's repository.
    with pytest.raises(ValueError, match="^The program must be interned in the task context's Ext policy repository.$"):
        X.find_ground_solution(ground.context, lifted.program, options("ground"))
    results = search(ground)
    assert callable(results.is_successful) and results.is_successful() is True
    assert X.find_ground_solution.__doc__.splitlines()[0] == (
        "find_ground_solution(task_context: vurevoz._vurevoz.kr.GroundTaskContext, program: vurevoz._vurevoz.kr.ps.ext.ModuleProgram,"
        " options: vurevoz._vurevoz.kr.ps.ext.GroundModuleProgramSearchOptions) -> vurevoz._vurevoz.kr.ps.ext.GroundModuleProgramProofResults"
    )
    assert "every write into the program's Ext policy repository" in X.find_lifted_solution.__doc__
    for entry in (X.find_ground_solution, X.find_lifted_solution):
        assert "After max_time the call returns by the time that the step under way (the rule tests of one successor, say), making" in entry.__doc__
        assert "KeyboardInterrupt reaches the caller once the search has freed its tables" in entry.__doc__


def test_an_exception_in_the_search_reaches_python_with_the_lock_held():
    expansion = Expansion("ground", MISSING_ARGUMENT)
    with pytest.raises(IndexError, match="^concept argument identifier 0 is out of range; argument count is 0.$"):
        search(expansion)
    # The lock is held again (other threads run), and the mark is gone.
    ticks = []
    worker = threading.Thread(target=lambda: ticks.append(time.monotonic()))
    worker.start()
    worker.join()
    assert ticks and search(Expansion("ground", SELF_CALL)).status == STATUS.OUT_OF_STATES
    assert expansion.expander.initial_state().phase == X.ExecutionPhase.INTERNAL


def test_results_keep_the_task_context_and_the_program_alive():
    expansion = Expansion("lifted")
    results = search(expansion)
    texts = [str(results.graph.get_vertex_property(0)), str(results.graph.get_edge_property(0))]
    rule = results.graph.get_edge_property(0).rule
    del expansion
    gc.collect()
    graph = results.graph
    assert [str(graph.get_vertex_property(0)), str(graph.get_edge_property(0))] == texts
    assert "CallStack(" in str(graph.get_vertex_property(0).execution_state) and graph.get_edge_property(0).rule == rule
    assert plan_actions(results)
    del results
    gc.collect()
    assert str(graph.get_vertex_property(0)) == texts[0]


def loop_setting(kind="ground"):
    """A task context over gripper with 16 balls and the looping program parsed into it."""
    lifted_task = planning_task(problem_text=gripper_problem(16))
    context = task_context(kind, lifted_task)
    return context, X.dl.parse_module_program(LOOP, lifted_task.domain, context.domain_context.ext_repository), lifted_task


def test_other_threads_run_during_a_search():
    context, looping, _ = loop_setting()
    stamps = []
    running = threading.Event()
    stop = threading.Event()

    def count():
        running.set()
        while not stop.is_set():
            stamps.append(time.monotonic())
            time.sleep(0.001)

    counter = threading.Thread(target=count)
    counter.start()
    running.wait()
    started = time.monotonic()
    results = find("ground", context, looping, max_time=timedelta(milliseconds=300))
    ended = time.monotonic()
    stop.set()
    counter.join()
    assert results.status == STATUS.OUT_OF_TIME and ended - started >= 0.05
    third = (ended - started) / 3
    assert any(started + third <= stamp <= ended - third for stamp in stamps)


def test_a_running_search_marks_its_search_context_busy():
    context, looping, lifted_task = loop_setting()
    expander = X.GroundSuccessorExpander(context, looping)
    state = expander.initial_state()
    environment = X.GroundEvaluationEnvironment(context, looping)
    evaluation = X.GroundEvaluationContext(context.execution_repository, context.execution_builder, looping, state)
    counting = (
        "(:program (:entry c) (:module (:symbol c) (:arguments) (:registers) (:entry c0) (:memory c0) (:features "
        + feature("numerical", "objects", "(n_count (c_top))")
        + ") (:rules)))"
    )
    [counted] = X.dl.parse_module_program(counting, lifted_task.domain, context.domain_context.ext_repository).get_entry_module().get_numerical_features()
    objects = X.evaluate(counted, evaluation, environment)
    # A second task context over the same search context, and a sketch search over it.
    sibling = kr.GroundTaskContext(context.domain_context, context.search_context)
    empty = kr.ps.base.dl.SketchFactory.create_empty(context.domain_context.base_repository)
    refused = [
        lambda: expander.initial_state(),
        lambda: expander.load_steps(state),
        lambda: expander.labeled_successors(state),
        lambda: X.GroundSuccessorExpander(context, looping),
        lambda: X.GroundEvaluationContext(context.execution_repository, context.execution_builder, looping, state),
        lambda: evaluation.intern(X.ExecutionPhase.EXTERNAL),
        lambda: X.evaluate(counted, evaluation, environment),
        lambda: X.evaluate_feature_denotation(counted, evaluation, environment),
        lambda: find("ground", context, looping),
        lambda: find("ground", sibling, looping),
        lambda: kr.ps.base.find_ground_solution(sibling, empty, kr.ps.base.GroundSketchSearchOptions()),
    ]
    errors = []
    started = threading.Event()

    def run():
        started.set()
        find("ground", context, looping, max_time=timedelta(seconds=1))

    worker = threading.Thread(target=run)
    worker.start()
    started.wait()
    deadline = time.monotonic() + 0.9
    while not errors and time.monotonic() < deadline:
        try:
            expander.initial_state()
        except RuntimeError as error:
            errors.append(error)
    for call in refused:
        with pytest.raises(RuntimeError, match=BUSY):
            call()
    worker.join()
    assert errors
    # Once the search returned, everything works again.
    assert expander.initial_state() == state and evaluation.intern(X.ExecutionPhase.EXTERNAL) == state
    assert X.evaluate(counted, evaluation, environment) == objects == 20


def test_a_running_sketch_search_refuses_a_module_program_search():
    context, looping, _ = loop_setting()
    sibling = kr.GroundTaskContext(context.domain_context, context.search_context)
    empty = kr.ps.base.dl.SketchFactory.create_empty(context.domain_context.base_repository)
    sketch_options = kr.ps.base.GroundSketchSearchOptions()
    sketch_options.max_time = timedelta(seconds=1)
    worker = threading.Thread(target=lambda: kr.ps.base.find_ground_solution(sibling, empty, sketch_options))
    worker.start()
    seen = None
    deadline = time.monotonic() + 0.9
    while seen is None and time.monotonic() < deadline:
        try:
            find("ground", context, looping, max_num_states=1)
        except RuntimeError as error:
            seen = error
    worker.join()
    assert seen is not None and str(seen) == "The task context is in use by a running search."
    assert find("ground", context, looping, max_num_states=1).status == STATUS.OUT_OF_STATES


def builder_uses(context, lifted_task):
    """{use: call} of every entry from Python that evaluates with the task context's dl builder and
    denotation repository, or interns with its execution builder, each of whose objects is made
    while no search runs: evaluation, transition and execution contexts, cached, feature and
    classifier evaluation, the sketch expander's rule test, feature generation."""
    S, E, U = kr.dl.base.semantics, kr.dl.ext.semantics, kr.dl.uns.semantics
    P, N, G = kr.ps.base, kr.dl.base.cnf_grammar, kr.dl.base.grammar
    domain, builder, denotations = lifted_task.domain, context.dl_builder, context.dl_denotation_repository
    state = context.search_context.state_repository.get_initial_state()
    sketch = P.dl.SketchFactory.create_gripper_ferolt_et_al_aaai2021(domain, context.domain_context.base_repository)
    (holding,) = sketch.get_boolean_features()
    condition = sketch.get_rules()[0].get_conditions()[0]
    expander = P.SuccessorExpander(context, sketch)
    classifier = kr.uns.dl.parse_classifier(
        '(:classifier (:symbol c) (:features (:boolean (:symbol p) (:expression (b_nonempty (r_atomic_state "carry"))))) (:expression (or (and p))))',
        domain,
        context.domain_context.uns_repository,
    )
    counting = (
        "(:program (:entry c) (:module (:symbol c) (:arguments) (:registers) (:entry c0) (:memory c0) (:features "
        + feature("numerical", "objects", "(n_count (c_top))")
        + ") (:rules)))"
    )
    counter = X.dl.parse_module_program(counting, domain, context.domain_context.ext_repository)
    [counted] = counter.get_entry_module().get_numerical_features()
    other = task_context("ground", lifted_task)
    other_counter = X.dl.parse_module_program(counting, domain, other.domain_context.ext_repository)
    [other_counted] = other_counter.get_entry_module().get_numerical_features()
    other_state = X.GroundSuccessorExpander(other, other_counter).initial_state()
    idle_evaluation = X.GroundEvaluationContext(other.execution_repository, other.execution_builder, other_counter, other_state)
    base_context = S.GroundEvaluationContext(state, builder, denotations)
    transition = P.dl.GroundEvaluationContext(state, state, builder, denotations)
    uns_context = U.GroundEvaluationContext(state, builder, denotations)
    environment = X.GroundEvaluationEnvironment(context, counter)
    grammar = G.GrammarFactory.create(G.GrammarSpecification.FEROLT_ET_AL_AAAI2021, domain.get_domain(), G.ConstructorRepositoryFactory().create(domain))
    generation = N.GenerateOptions()
    generation.max_syntactic_complexity = 2
    normal_form = N.translate(grammar, N.ConstructorRepositoryFactory().create(domain))
    return {
        "Base evaluation context": lambda: S.GroundEvaluationContext(state, builder, denotations),
        "Ext evaluation context": lambda: E.GroundEvaluationContext(state, builder, denotations),
        "Uns evaluation context": lambda: U.GroundEvaluationContext(state, builder, denotations),
        "evaluate on a context made before": lambda: holding.get_expression().evaluate(base_context),
        "evaluate through caches": lambda: holding.get_expression().evaluate(base_context, S.DenotationCaches()),
        "Ext evaluate": lambda: counted.get_expression().evaluate(E.GroundEvaluationContext(state, S.Builder(), denotations)),
        "feature evaluate": lambda: holding.evaluate(base_context),
        "classify": lambda: kr.uns.classify(classifier, uns_context),
        "transition context": lambda: P.dl.GroundEvaluationContext(state, state, builder, denotations),
        "condition on a transition made before": lambda: condition.is_compatible_with(transition),
        "sketch expander's rule test": lambda: expander.matching_rule(expander.context_at(state), state),
        "evaluation environment": lambda: X.GroundEvaluationEnvironment(context, counter),
        "evaluate in its environment": lambda: X.evaluate(other_counted, idle_evaluation, environment),
        "generate into its denotation repository": lambda: N.generate_ground(
            normal_form, [state], S.ConstructorRepositoryFactory().create(domain), denotations, generation
        ),
    }


def test_a_running_program_search_refuses_python_writes_to_its_task_contexts_working_objects():
    context, looping, lifted_task = loop_setting()
    uses = builder_uses(context, lifted_task)
    alone = {name: use() for name, use in uses.items()}
    first = uses["Base evaluation context"]
    worker = threading.Thread(target=lambda: find("ground", context, looping, max_time=timedelta(seconds=2)))
    worker.start()
    deadline = time.monotonic() + 1.5
    started = False
    while not started and time.monotonic() < deadline:
        try:
            first()
        except RuntimeError:
            started = True
    refused = {}
    for name, use in uses.items():
        try:
            use()
        except RuntimeError as error:
            refused[name] = str(error)
    still_running = worker.is_alive()
    worker.join()
    assert started and still_running
    assert refused == dict.fromkeys(uses, "The task context is in use by a running search.")
    # Once the search returned, every use works again.
    again = {name: use() for name, use in uses.items()}
    assert [type(value) for value in again.values()] == [type(value) for value in alone.values()]


def test_ctrl_c_interrupts_a_search(python_handles_ctrl_c):
    context, looping, _ = loop_setting()
    timer = threading.Timer(0.2, _thread.interrupt_main)
    started = time.monotonic()
    timer.start()
    with pytest.raises(KeyboardInterrupt):
        find("ground", context, looping, max_time=timedelta(seconds=10))
    # Well before the 10 s the search may take, on a loaded or instrumented build as well.
    assert time.monotonic() - started < 5
    timer.join()
    assert find("ground", context, looping, max_num_states=100).status == STATUS.OUT_OF_STATES
