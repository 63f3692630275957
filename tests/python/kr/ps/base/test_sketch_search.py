"""`find_ground_solution` and `find_lifted_solution`: the kr stand-in's sketch search, its subgoals
(goal states end every subgoal search), its verdicts against a model of the sketch semantics, its
limits, the released interpreter lock, the interrupt hook and the busy mark."""

import _thread
import gc
import threading
import time
from datetime import timedelta

import _ps_probe as probe
import pytest
from search_helpers import F, P, gripper_problem, planning_task, reference_sketch, replays, setting, task_context
from vurevoz._vurevoz import kr

D = P.dl
STATUS = P.SketchProofStatus
FIND = {"ground": P.find_ground_solution, "lifted": P.find_lifted_solution}
OPTIONS = {"ground": P.GroundSketchSearchOptions, "lifted": P.LiftedSketchSearchOptions}
SOLVED = [
    ("gripper", "p1.pddl"),
    ("gripper", "p2.pddl"),
    ("gripper", "p3.pddl"),
    ("blocks3ops", "p3.pddl"),
    ("blocks3ops", "p4.pddl"),
    ("spanner", "p1.pddl"),
    ("spanner", "p2.pddl"),
    ("delivery", "p1.pddl"),
    ("delivery", "p2.pddl"),
]
HOLDING = '(b_nonempty (r_atomic_state "carry"))'
PICK = "(:rule (:symbol pick) (:expression (:conditions (negative holding)) (:effects (positive holding))))"
DROP = "(:rule (:symbol drop) (:expression (:conditions (positive holding)) (:effects (negative holding))))"
# Gripper with one ball that must be in roomb and carried at once: no state reaches the goal.
UNREACHABLE = (
    "(define (problem unreachable) (:domain gripper) (:objects rooma roomb - room ball1 - ball)"
    " (:init (at-robby rooma) (free left) (free right) (at ball1 rooma)) (:goal (and (at ball1 roomb) (carry ball1 left))))"
)


def holding_sketch(context, lifted_task, *rules):
    text = f"(:sketch (:features (:boolean (:symbol holding) (:expression {HOLDING}))) (:rules {' '.join(rules)}))"
    return D.parse_sketch(text, lifted_task.domain, context.domain_context.base_repository)


def options(kind="ground", **values):
    made = OPTIONS[kind]()
    for name, value in values.items():
        setattr(made, name, value)
    return made


def plan(graph):
    """The action texts along a shortest path from vertex 0 to a goal vertex, or None."""
    parents = {0: None}
    frontier = [0]
    while frontier:
        following = []
        for vertex in frontier:
            if graph.get_vertex_property(vertex).is_goal:
                actions = []
                while parents[vertex] is not None:
                    vertex, edge = parents[vertex]
                    actions.append(str(graph.get_edge_property(edge).transition.action))
                return actions[::-1]
            for edge in graph.get_out_edge_indices(vertex):
                target = graph.get_target(edge)
                if target not in parents:
                    parents[target] = (vertex, edge)
                    following.append(target)
        frontier = following
    return None


def outcome(results):
    graph = results.graph
    return (results.status, graph.get_num_vertices(), graph.get_num_edges(), results.deadend_states, results.open_states, results.cycle)


@pytest.mark.parametrize("kind", ["ground", "lifted"])
@pytest.mark.parametrize(("domain", "problem"), SOLVED)
def test_reference_sketches_solve_the_fixture_tasks(kind, domain, problem):
    context, sketch, lifted_task = setting(kind, domain, problem)
    started = time.monotonic()
    results = FIND[kind](context, sketch, OPTIONS[kind]())
    wall = time.monotonic() - started
    assert results.status == STATUS.SUCCESS and results.is_successful() and results.open_states == []
    graph = results.graph
    assert graph.get_vertex_property(0).is_initial
    actions = plan(graph)
    assert actions is not None and replays(lifted_task, actions)
    rules = set(sketch.get_rules()) | {None}
    assert all(graph.get_edge_property(e).rule in rules for e in graph.get_edge_indices())
    statistics = probe.search_statistics(results)
    assert statistics["registered"] >= graph.get_num_vertices()
    assert statistics["expanded"] >= statistics["roots"] >= 1
    assert 0 <= statistics["seconds"] < wall


@pytest.mark.parametrize("kind", ["ground", "lifted"])
def test_an_initial_goal_succeeds_at_once(kind):
    text = "(define (problem done) (:domain gripper) (:objects rooma roomb - room ball1 - ball) (:init (at-robby rooma) (free left) (free right) (at ball1 roomb)) (:goal (and (at ball1 roomb))))"
    for values in [{}, {"max_time": timedelta(0)}, {"max_num_states": 0}, {"universal": True}]:
        context, sketch, _ = setting(kind, problem_text=text)
        results = FIND[kind](context, sketch, options(kind, **values))
        assert outcome(results) == (STATUS.SUCCESS, 1, 0, [], [], [])
        label = results.graph.get_vertex_property(0)
        assert (label.is_initial, label.is_goal, label.is_alive, label.is_unsolvable) == (True, True, False, False)


def make_sketch(name, context, lifted_task):
    return {
        "empty": lambda: F.create_empty(context.domain_context.base_repository),
        "pick": lambda: holding_sketch(context, lifted_task, PICK),
        "drop": lambda: holding_sketch(context, lifted_task, DROP),
        "flip": lambda: holding_sketch(context, lifted_task, PICK, DROP),
        "reference": lambda: reference_sketch(context, lifted_task, lifted_task.domain.get_domain().get_name()),
    }[name]()


def subgoal_verdict(context, sketch, universal):
    """The status that the sketch semantics gives, over the task's whole state space: the subgoals
    of a root are the states of the first breadth-first layer from it that holds a goal state or a
    state where a rule of the sketch holds on (root, state). Existential: a goal is reached from the
    initial state through subgoals. Universal: every non-goal root reached has subgoals, and the
    roots never lead back to themselves."""
    expander = P.SuccessorExpander(context, sketch)
    task = context.search_context.task
    states = {}

    def subgoals(root):
        at_root = expander.context_at(states[root])
        met, layer = {root}, [root]
        while layer:
            found, following = [], []
            for index in layer:
                for node in expander.labeled_successors(expander.context_at(states[index])):
                    state = node.node.state
                    if state.get_index() in met:
                        continue
                    met.add(state.get_index())
                    states[state.get_index()] = state
                    if task.is_goal(state) or expander.matching_rule(at_root, state) is not None:
                        found.append(state.get_index())
                    else:
                        following.append(state.get_index())
            if found:
                return found
            layer = following
        return []

    initial = context.search_context.state_repository.get_initial_state()
    states[initial.get_index()] = initial
    graph, stack = {}, [initial.get_index()]
    while stack:
        root = stack.pop()
        if root not in graph:
            graph[root] = [] if task.is_goal(states[root]) else subgoals(root)
            stack.extend(graph[root])
    goals = {root for root in graph if task.is_goal(states[root])}
    if not universal:
        return STATUS.SUCCESS if goals else STATUS.FAILURE
    if any(not targets for root, targets in graph.items() if root not in goals):
        return STATUS.FAILURE
    colours = {}

    def cyclic(root):
        colours[root] = "grey"
        for target in graph[root]:
            if colours.get(target) == "grey" or (target not in colours and cyclic(target)):
                return True
        colours[root] = "black"
        return False

    return STATUS.FAILURE if cyclic(initial.get_index()) else STATUS.SUCCESS


# (domain, problem file or text, sketch)
SEMANTICS = [
    ("gripper", "p1.pddl", "empty"),
    ("gripper", "p2.pddl", "empty"),
    ("gripper", "p2.pddl", "pick"),
    ("gripper", "p2.pddl", "drop"),
    ("gripper", "p2.pddl", "flip"),
    ("gripper", "p3.pddl", "reference"),
    ("gripper", UNREACHABLE, "empty"),
    ("gripper", UNREACHABLE, "pick"),
    ("gripper", UNREACHABLE, "flip"),
    ("blocks3ops", "p3.pddl", "empty"),
    ("blocks3ops", "p4.pddl", "reference"),
    ("spanner", "p1.pddl", "empty"),
    ("spanner", "p2.pddl", "reference"),
    ("delivery", "p1.pddl", "reference"),
]


@pytest.mark.parametrize("universal", [False, True])
@pytest.mark.parametrize(("domain", "problem", "sketch_name"), SEMANTICS)
def test_verdicts_follow_the_subgoal_semantics(domain, problem, sketch_name, universal):
    """Every run (ground, lifted, shuffled) gives the model's status; a successful one holds a plan
    that replays, a failed universal one a dead end or a cycle, and an edge without a rule lies on
    a path of such edges to a goal vertex."""
    text = problem if problem.startswith("(") else None
    lifted_task = planning_task(domain, problem, text)
    ground = task_context("ground", lifted_task)
    expected = subgoal_verdict(ground, make_sketch(sketch_name, ground, lifted_task), universal)
    for kind, values in [("ground", {}), ("lifted", {}), ("ground", {"shuffle_choice_points": True, "random_seed": 7})]:
        context = task_context(kind, lifted_task)
        results = FIND[kind](context, make_sketch(sketch_name, context, lifted_task), options(kind, universal=universal, **values))
        assert results.status == expected and results.open_states == []
        graph = results.graph
        if expected == STATUS.SUCCESS:
            assert replays(lifted_task, plan(graph))
        elif universal:
            assert results.deadend_states or results.cycle
        for edge in graph.get_edge_indices():
            vertex = graph.get_target(edge)
            while graph.get_edge_property(edge).rule is None and not graph.get_vertex_property(vertex).is_goal:
                edge = next(e for e in graph.get_out_edge_indices(vertex) if graph.get_edge_property(e).rule is None)
                vertex = graph.get_target(edge)


@pytest.mark.parametrize("kind", ["ground", "lifted"])
def test_goal_states_end_every_subgoal_search(kind):
    """The empty sketch solves gripper by one breadth-first search to the closest goal; a sketch
    that says nothing of the last steps reaches the goal after its rules; a goal reached by a rule
    keeps the rule."""
    context, _, lifted_task = setting(kind, problem="p2.pddl")
    results = FIND[kind](context, make_sketch("empty", context, lifted_task), options(kind))
    graph = results.graph
    assert results.status == STATUS.SUCCESS and plan(graph) is not None and len(plan(graph)) == 5
    assert graph.get_num_vertices() == 6 and {graph.get_edge_property(e).rule for e in graph.get_edge_indices()} == {None}
    assert [graph.get_vertex_property(v).is_goal for v in graph.get_vertex_indices()] == [False] * 5 + [True]

    results = FIND[kind](context, make_sketch("pick", context, lifted_task), options(kind))
    graph = results.graph
    rules = [graph.get_edge_property(e).rule for e in graph.get_edge_indices()]
    assert results.status == STATUS.SUCCESS and replays(lifted_task, plan(graph))
    assert str(rules[0].get_symbol()) == "pick" and rules[1:] == [None] * (len(rules) - 1)
    assert str(graph.get_edge_property(0)).startswith("rule=pick transition=(pick ")
    assert str(graph.get_edge_property(1)).startswith("rule=<none> transition=")

    sketch = make_sketch("reference", context, lifted_task)
    graph = FIND[kind](context, sketch, options(kind)).graph
    into_goal = [e for e in graph.get_edge_indices() if graph.get_vertex_property(graph.get_target(e)).is_goal]
    assert into_goal and all(str(graph.get_edge_property(e).rule.get_symbol()) == "deliver" for e in into_goal)


# (sketch, options, status, dead ends, open states, cycle); None: any non-empty list.
LIMITS = [
    ("empty", {}, STATUS.FAILURE, [0], [], []),
    ("empty", {"universal": True}, STATUS.FAILURE, [0], [], []),
    ("pick", {}, STATUS.FAILURE, [1, 2], [], []),
    ("pick", {"universal": True}, STATUS.FAILURE, [1, 2], [], []),
    ("flip", {}, STATUS.FAILURE, [], [], []),
    ("flip", {"universal": True}, STATUS.FAILURE, [], [], None),
    ("reference", {"max_num_states": 1}, STATUS.OUT_OF_STATES, [], [0], []),
    ("reference", {"max_num_states": 0}, STATUS.OUT_OF_STATES, [], [0], []),
    ("reference", {"max_time": timedelta(0)}, STATUS.OUT_OF_TIME, [], [0], []),
    ("reference", {"max_time": timedelta(seconds=-1)}, STATUS.OUT_OF_TIME, [], [0], []),
]


@pytest.mark.parametrize(("sketch_name", "values", "status", "deadends", "open_states", "cycle"), LIMITS)
def test_statuses_and_limits(sketch_name, values, status, deadends, open_states, cycle):
    """Over gripper with an unreachable goal: dead ends are the roots without subgoals."""
    lifted_task = planning_task(problem_text=UNREACHABLE)
    context = task_context("ground", lifted_task)
    sketch = make_sketch(sketch_name, context, lifted_task) if sketch_name != "reference" else reference_sketch(context, lifted_task, "gripper")
    results = P.find_ground_solution(context, sketch, options(**values))
    assert results.status == status and results.open_states == open_states
    for expected, found in [(deadends, results.deadend_states), (cycle, results.cycle)]:
        assert found if expected is None else found == expected
    if cycle is None:
        assert results.cycle[0] == results.cycle[-1]
    graph = results.graph
    assert graph.get_num_vertices() >= 1 and graph.get_vertex_property(0).is_initial
    assert not any(graph.get_vertex_property(v).is_alive for v in graph.get_vertex_indices())


FREE = '(:numerical (:symbol free) (:expression (n_count (c_atomic_state "free"))))'
PLACED = '(:numerical (:symbol placed) (:expression (n_count (r_atomic_state "at"))))'
# Universal searches over gripper p2 whose roots lead back to a root: (rules, cycle).
ROOT_CYCLES = [
    # Pick a ball; carrying it, any step that keeps the grippers: the robot walks between the rooms.
    (["(:conditions) (:effects (decreases free) (positive holding))", "(:conditions (positive holding)) (:effects (unchanged free))"], [1, 5, 1]),
    # Pick a ball, then the other; with both carried, put both down: back to the initial state.
    (["(:conditions) (:effects (decreases placed))", "(:conditions (equal_zero placed)) (:effects (negative holding))"], [0, 1, 5, 0]),
]


@pytest.mark.parametrize("kind", ["ground", "lifted"])
@pytest.mark.parametrize(("rules", "cycle"), ROOT_CYCLES)
def test_a_universal_cycle_closes_at_the_root_its_first_back_edge_leads_to(kind, rules, cycle):
    """The cycle starts at the root that the first back edge of the search over the roots (from the
    initial state, subgoals in the order met) leads to, which need not be the initial state; each
    root in it leads to the next through the proof graph."""
    lifted_task = planning_task("gripper", "p2.pddl")
    context = task_context(kind, lifted_task)
    forms = " ".join(f"(:rule (:symbol r{position}) (:expression {rule}))" for position, rule in enumerate(rules))
    text = f"(:sketch (:features (:boolean (:symbol holding) (:expression {HOLDING})) {FREE} {PLACED}) (:rules {forms}))"
    sketch = D.parse_sketch(text, lifted_task.domain, context.domain_context.base_repository)
    results = FIND[kind](context, sketch, options(kind, universal=True))
    assert (results.status, results.deadend_states, results.open_states, results.cycle) == (STATUS.FAILURE, [], [], cycle)
    graph = results.graph
    for root, subgoal in zip(cycle, cycle[1:]):
        reached, frontier = {root}, [root]
        while frontier and subgoal not in reached:
            frontier = [graph.get_target(e) for v in frontier for e in graph.get_out_edge_indices(v) if graph.get_target(e) not in reached]
            reached.update(frontier)
        assert subgoal in reached


@pytest.mark.parametrize(
    ("values", "status"), [({"max_time": timedelta(milliseconds=200)}, STATUS.OUT_OF_TIME), ({"max_num_states": 1000}, STATUS.OUT_OF_STATES)]
)
def test_limits_stop_a_large_search(values, status):
    lifted_task = planning_task(problem_text=gripper_problem(16))
    context = task_context("ground", lifted_task)
    started = time.monotonic()
    results = P.find_ground_solution(context, F.create_empty(context.domain_context.base_repository), options(**values))
    assert time.monotonic() - started < 10
    assert results.status == status and results.open_states == [0] and results.deadend_states == []
    if status == STATUS.OUT_OF_STATES:
        assert probe.search_statistics(results)["registered"] == 1001


def test_classifiers_as_goal_conditions():
    context, sketch, lifted_task = setting(problem="p2.pddl")
    repository = context.domain_context.uns_repository
    plain = outcome(P.find_ground_solution(context, sketch, options()))
    false_everywhere = kr.uns.dl.ClassifierFactory.create_empty(repository)
    results = P.find_ground_solution(context, sketch, options(classifier=false_everywhere))
    assert results.status == STATUS.FAILURE
    assert not any(results.graph.get_vertex_property(v).is_goal for v in results.graph.get_vertex_indices())
    true_everywhere = kr.uns.dl.parse_classifier("(:classifier (:symbol t) (:features) (:expression (or (and))))", lifted_task.domain, repository)
    assert outcome(P.find_ground_solution(context, sketch, options(classifier=true_everywhere))) == plain
    blocks, _, blocks_task = setting(domain="blocks3ops", problem="p3.pddl")
    stranger = kr.uns.dl.parse_classifier(
        "(:classifier (:symbol t) (:features) (:expression (or (and))))", blocks_task.domain, blocks.domain_context.uns_repository
    )
    with pytest.raises(ValueError, match=r"^The classifier was made for another PlanningDomain object than the task's: make both from one PlanningDomain\.$"):
        P.find_ground_solution(context, sketch, options(classifier=stranger))


def test_searches_are_deterministic():
    """The same seed gives the same result; seeds differ in the subgoals they follow."""
    runs = [outcome(P.find_ground_solution(*setting(problem="p3.pddl")[:2], options())) for _ in range(2)]
    assert runs[0] == runs[1]
    plans = set()
    for seed in range(5):
        shuffled = []
        for _ in range(2):
            context, sketch, lifted_task = setting(problem="p3.pddl")
            results = P.find_ground_solution(context, sketch, options(shuffle_choice_points=True, random_seed=seed))
            assert results.status == STATUS.SUCCESS and replays(lifted_task, plan(results.graph))
            shuffled.append((outcome(results), plan(results.graph)))
        assert shuffled[0] == shuffled[1]
        plans.add(tuple(shuffled[0][1]))
    assert len(plans) > 1


def test_the_existential_search_meets_the_states_before_each_first_subgoal():
    """Gripper under its reference sketch: each root's search stops at its first subgoal, so the
    states met grow with the square of the balls (a whole subgoal layer per root grows with the
    cube); a limit leaves the roots of the current path open, the one in progress first."""
    for balls in (10, 30):
        lifted_task = planning_task(problem_text=gripper_problem(balls))
        context = task_context("ground", lifted_task)
        results = P.find_ground_solution(context, reference_sketch(context, lifted_task, "gripper"), options())
        statistics = probe.search_statistics(results)
        assert results.status == STATUS.SUCCESS and replays(lifted_task, plan(results.graph))
        assert statistics["registered"] <= 3 * balls * balls and statistics["roots"] == 2 * balls

    context = task_context("ground", lifted_task)
    results = P.find_ground_solution(context, reference_sketch(context, lifted_task, "gripper"), options(max_num_states=1000))
    open_states, graph = results.open_states, results.graph
    assert results.status == STATUS.OUT_OF_STATES and probe.search_statistics(results)["registered"] == 1001
    assert len(open_states) > 2 and open_states[-1] == 0 and open_states == sorted(open_states, reverse=True)
    assert not any(graph.get_vertex_property(v).is_goal for v in open_states) and results.deadend_states == []


def test_the_lock_is_released_during_a_search():
    lifted_task = planning_task(problem_text=gripper_problem(16))
    context = task_context("ground", lifted_task)
    empty = F.create_empty(context.domain_context.base_repository)
    done = threading.Event()
    found = []

    def search():
        found.append(P.find_ground_solution(context, empty, options(max_time=timedelta(seconds=2))))
        done.set()

    worker = threading.Thread(target=search)
    worker.start()
    time.sleep(0.2)
    with pytest.raises(RuntimeError, match="^The task context is in use by a running search.$"):
        P.find_ground_solution(kr.GroundTaskContext(context.domain_context, context.search_context), empty, options())
    counted = 0
    while not done.is_set():
        counted += 1
        time.sleep(0.001)
    worker.join()
    assert counted > 10 and found[0].status == STATUS.OUT_OF_TIME
    # The mark is gone once the search returned.
    assert P.find_ground_solution(context, empty, options(max_num_states=10)).status == STATUS.OUT_OF_STATES


def test_ctrl_c_interrupts_a_search(python_handles_ctrl_c):
    lifted_task = planning_task(problem_text=gripper_problem(16))
    context = task_context("ground", lifted_task)
    empty = F.create_empty(context.domain_context.base_repository)
    timer = threading.Timer(0.2, _thread.interrupt_main)
    started = time.monotonic()
    timer.start()
    with pytest.raises(KeyboardInterrupt):
        P.find_ground_solution(context, empty, options(max_time=timedelta(seconds=10)))
    # Well before the 10 s the search may take, on a loaded or instrumented build as well.
    assert time.monotonic() - started < 5
    timer.join()
    sketch = reference_sketch(context, lifted_task, "gripper")
    assert P.find_ground_solution(context, sketch, options(max_num_states=100)).status == STATUS.OUT_OF_STATES


def test_arguments_and_keep_alives():
    context, sketch, lifted_task = setting(problem="p2.pddl")
    lifted, lifted_sketch, _ = setting("lifted", problem="p2.pddl")
    for search, *arguments in [
        (P.find_ground_solution, context, sketch, P.LiftedSketchSearchOptions()),
        (P.find_lifted_solution, context, lifted_sketch, P.LiftedSketchSearchOptions()),
        (P.find_ground_solution, None, sketch, options()),
        (P.find_ground_solution, context, None, options()),
        (P.find_ground_solution, context, sketch, None),
    ]:
        with pytest.raises(TypeError):
            search(*arguments)
    _, blocks_sketch, _ = setting(domain="blocks3ops", problem="p3.pddl")
    with pytest.raises(ValueError, match=r"^The sketch was made for another PlanningDomain object than the task's: make both from one PlanningDomain\.$"):
        P.find_ground_solution(context, blocks_sketch, options())
    assert P.find_ground_solution.__doc__.splitlines()[0] == (
        "find_ground_solution(task_context: vurevoz._vurevoz.kr.GroundTaskContext, sketch: vurevoz._vurevoz.kr.ps.base.Sketch,"
        " options: vurevoz._vurevoz.kr.ps.base.GroundSketchSearchOptions) -> vurevoz._vurevoz.kr.ps.base.GroundSketchProofResults"
    )
    for search in (P.find_ground_solution, P.find_lifted_solution):
        assert "The call returns after max_time by the time that" in search.__doc__
        assert "KeyboardInterrupt reaches the caller once the search has freed its tables, without making results" in search.__doc__

    results = P.find_lifted_solution(lifted, lifted_sketch, options("lifted"))
    del lifted, lifted_sketch
    gc.collect()
    edge = results.graph.get_edge_property(0)
    del results
    gc.collect()
    assert str(edge.rule.get_symbol()) in ("pick", "deliver") and "(:rule" in str(edge.rule)
    graph = P.find_ground_solution(context, sketch, options()).graph
    gc.collect()
    assert graph.get_num_vertices() > 1 and probe.search_statistics(probe.proof_results(STATUS.SUCCESS, [], [], [], [], [])) is None
