"""Sketch and module-program searches from several threads over one planning task, and duvur's
successor generators walking a task, or the running search's own state repository, while a search
runs over it on another thread; the main thread generating the task's state space while searches
run over it on others; Python evaluating and reading beside a module-program search on its own task
context. Each thread has its own domain context, task context, search context and sketch or
program; the planning task is one, and so, in some rows, is the search task. Every search, walk and
generation gives what it gives alone."""

import threading
from types import SimpleNamespace

import duvur
import pytest
from dl_probes import parse_base
from expander_helpers import random_blocks_problem
from planning_helpers import Search
from search_helpers import REFERENCE, F, P, gripper_problem, planning_task, task_context
from vurevoz._vurevoz import datasets, kr

X = kr.ps.ext
NUM_THREADS = 4
ROUNDS = 5


def sketch_search(kind, context, task):
    """The sketch search: the domain's reference sketch, else the empty one (a search for the goal)."""
    factory = REFERENCE.get(task.domain.name)
    repository = context.domain_context.base_repository
    sketch = factory(task.domain, repository) if factory else F.create_empty(repository)
    find, options = getattr(P, f"find_{kind}_solution"), getattr(P, f"{kind.capitalize()}SketchSearchOptions")
    return lambda: find(context, sketch, options())


def program_search(kind, context, task):
    """The module-program search with the reference program of blocks4ops."""
    program = X.dl.ModuleFactory.create_vashe_et_al_icaps2024_program(task.domain, context.domain_context.ext_repository)
    find, options = getattr(X, f"find_{kind}_solution"), getattr(X, f"{kind.capitalize()}ModuleProgramSearchOptions")
    return lambda: find(context, program, options())


def outcome(results):
    """Status, every vertex and edge of the graph with its label, and the plan where the results have one."""
    graph = results.graph
    vertices = [str(graph.get_vertex_property(v)) for v in range(graph.get_num_vertices())]
    edges = [(graph.get_source(e), graph.get_target(e), str(graph.get_edge_property(e))) for e in range(graph.get_num_edges())]
    plan = getattr(results, "plan", None)
    return results.status, vertices, edges, plan and [str(node.label) for node in plan.labeled_succ_nodes]


def search_task(kind, lifted_task):
    return duvur.GroundSearchTask(duvur.ground(lifted_task)) if kind == "ground" else duvur.LiftedSearchTask(lifted_task)


def context_over(kind, search_task, lifted_task):
    domain_context = kr.DomainContext(lifted_task.domain)
    if kind == "ground":
        return kr.GroundTaskContext(domain_context, datasets.GroundTaskSearchContext(search_task, duvur.ExecutionContext()))
    return kr.LiftedTaskContext(domain_context, datasets.LiftedTaskSearchContext(search_task, duvur.ExecutionContext()))


def in_threads(works):
    """Runs the works on threads of their own, started together; their results in order (or the
    exception of the first that raised)."""
    barrier = threading.Barrier(len(works))
    results = [None] * len(works)

    def run(i):
        barrier.wait()
        try:
            results[i] = works[i]()
        except BaseException as error:  # noqa: BLE001 - handed to the test's thread
            results[i] = error

    threads = [threading.Thread(target=run, args=(i,)) for i in range(len(works))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for result in results:
        if isinstance(result, BaseException):
            raise result
    return results


# (search, domain, problem text (None: p1 of the domain)): gripper is the reproducer's task; features
# has derived predicates over two strata, numbers, conditional effects and action costs.
SUBJECTS = [
    ("sketch", sketch_search, "gripper", gripper_problem(3)),
    ("sketch", sketch_search, "features", None),
    ("program", program_search, "blocks4ops", random_blocks_problem(8, 2)),
]
# The kind of search of each thread: all lifted, all ground, or both over the one task.
KINDS = [("lifted",) * NUM_THREADS, ("ground",) * NUM_THREADS, ("ground", "lifted") * (NUM_THREADS // 2)]


@pytest.mark.parametrize("shared_search_task", [True, False], ids=["one search task", "a search task each"])
@pytest.mark.parametrize("kinds", KINDS, ids=["lifted", "ground", "ground and lifted"])
@pytest.mark.parametrize("name, search, domain, problem_text", SUBJECTS, ids=[f"{s[0]} over {s[2]}" for s in SUBJECTS])
def test_searches_in_threads_over_one_task_give_their_results_alone(name, search, domain, problem_text, kinds, shared_search_task):
    def rounds(kind, task, made_search_task=None):
        run = search(kind, context_over(kind, made_search_task or search_task(kind, task), task), task)
        return lambda: [outcome(run()) for _ in range(ROUNDS)]

    alone = {kind: rounds(kind, planning_task(domain, problem_text=problem_text))() for kind in set(kinds)}
    assert all(outcome[0] == alone[kind][0][0] for kind in alone for outcome in alone[kind])
    shared = planning_task(domain, problem_text=problem_text)
    search_tasks = {kind: search_task(kind, shared) for kind in set(kinds)} if shared_search_task else {}
    works = [rounds(kind, shared, search_tasks.get(kind)) for kind in kinds]
    assert in_threads(works) == [alone[kind] for kind in kinds]


def beside_searches(work, *searches):
    """`work()` on this thread while each of `searches` runs over and over on a thread of its own:
    the result of `work` and the results of the searches, in the order they ended."""
    stop = threading.Event()
    searched = []

    def over_and_over(search):
        while not stop.is_set():
            searched.append(search())

    workers = [threading.Thread(target=over_and_over, args=(search,)) for search in searches]
    for worker in workers:
        worker.start()
    try:
        result = work()
    finally:
        stop.set()
        for worker in workers:
            worker.join()
    return result, searched


def walk(search, num_states=60):
    """Breadth-first from the initial state: each state's atoms and its successors (action, cost, atoms)."""
    start = search.initial()
    seen, frontier, steps = {start}, [start], []
    while frontier and len(steps) < num_states:
        state = frontier.pop(0)
        successors = search.generator.get_labeled_successor_nodes(search.make_node(state, 0.0))
        steps.append(
            (
                sorted(state.get_fluent_atoms()),
                sorted(state.get_derived_atoms()),
                [(str(n.label), n.node.metric, sorted(n.node.state.get_fluent_atoms())) for n in successors],
            )
        )
        for labeled in successors:
            if labeled.node.state not in seen:
                seen.add(labeled.node.state)
                frontier.append(labeled.node.state)
    return steps


@pytest.mark.parametrize("walker", ["lifted", "ground"])
@pytest.mark.parametrize("domain, problem_text", [("gripper", gripper_problem(3)), ("features", None)], ids=["gripper", "features"])
def test_a_generator_walks_a_task_while_a_lifted_search_runs_over_it(domain, problem_text, walker):
    task = planning_task(domain, problem_text=problem_text)
    alone = walk(Search(task, walker)), outcome(sketch_search("lifted", task_context("lifted", task), task)())
    shared = planning_task(domain, problem_text=problem_text)
    run = sketch_search("lifted", task_context("lifted", shared), shared)
    walks, searched = beside_searches(lambda: [walk(Search(shared, walker)) for _ in range(ROUNDS)], lambda: outcome(run()))
    assert walks == [alone[0]] * ROUNDS
    assert searched and searched == [alone[1]] * len(searched)


def shape(outcome):
    """An outcome without the vertex labels, which name states by their numbers in the repository."""
    status, _, edges, plan = outcome
    return status, edges, plan


@pytest.mark.parametrize("kind", ["ground", "lifted"])
def test_the_main_thread_walks_the_repository_that_a_running_search_registers_into(kind):
    task = planning_task(problem_text=gripper_problem(3))
    alone = walk(Search(task, kind)), shape(outcome(sketch_search(kind, task_context(kind, task), task)()))
    context = task_context(kind, task)
    search_context = context.search_context
    node = duvur.GroundNode if kind == "ground" else duvur.LiftedNode
    walker = SimpleNamespace(initial=search_context.state_repository.get_initial_state, generator=search_context.successor_generator, make_node=node)
    run = sketch_search(kind, context, task)
    walks, searched = beside_searches(lambda: [walk(walker) for _ in range(ROUNDS)], lambda: shape(outcome(run())))
    assert walks == [alone[0]] * ROUNDS
    assert searched and searched == [alone[1]] * len(searched)


# A sketch whose one rule every transition satisfies: its proof graph holds the whole state
# space, so that the searches' graphs grow as large as the generated state graph beside them.
ANY_TRANSITION = (
    '(:sketch (:features (:boolean (:symbol h) (:expression (b_nonempty (r_atomic_state "carry")))))'
    " (:rules (:rule (:symbol r) (:expression (:conditions) (:effects)))))"
)


def test_the_main_thread_generates_a_state_space_while_lifted_searches_run_in_other_threads():
    def generate(task):
        search_context = datasets.LiftedTaskSearchContext(duvur.LiftedSearchTask(task), duvur.ExecutionContext())
        graph = datasets.generate_lifted_state_graph(search_context).get_forward_graph()
        edges = [(graph.get_source(e), graph.get_target(e), str(graph.get_edge_property(e).action)) for e in range(graph.get_num_edges())]
        return graph.get_num_vertices(), edges

    def search(task):
        context = task_context("lifted", task)
        sketch = P.dl.parse_sketch(ANY_TRANSITION, task.domain, context.domain_context.base_repository)
        return lambda: outcome(P.find_lifted_solution(context, sketch, P.LiftedSketchSearchOptions()))

    # Eight balls: past 30,000 edges, so that both sides grow rows of their own mappings.
    task = planning_task(problem_text=gripper_problem(8))
    alone = generate(task), search(task)()
    assert alone[1][0] == P.SketchProofStatus.SUCCESS and len(alone[1][2]) > 30_000
    shared = planning_task(problem_text=gripper_problem(8))
    generated, searched = beside_searches(lambda: [generate(shared) for _ in range(ROUNDS)], search(shared), search(shared))
    assert generated == [alone[0]] * ROUNDS
    assert searched and searched == [alone[1]] * len(searched)


BUSY = "The task context is in use by a running search."


def beside_program_search(kind):
    """A task context over a blocks4ops task with its reference program's search, and {use: call}
    of the main thread's uses of that task context: evaluation with its dl builder and denotation
    repository, an execution context of its execution builder over another task context's
    repository, and reads of denotations and execution states made before the search."""
    task = planning_task("blocks4ops", problem_text=random_blocks_problem(10, 4))
    context = task_context(kind, task)
    S = kr.dl.base.semantics
    sketch = P.dl.parse_sketch(
        '(:sketch (:features (:numerical (:symbol n) (:expression (n_count (c_some (r_atomic_state "on") (c_atomic_state "clear")))))'
        ' (:boolean (:symbol h) (:expression (b_nonempty (c_atomic_state "holding"))))) (:rules))',
        task.domain,
        kr.DomainContext(task.domain).base_repository,
    )
    expressions = [f.get_expression() for f in sketch.get_numerical_features() + sketch.get_boolean_features()]
    state = context.search_context.state_repository.get_initial_state()
    make_context = getattr(S, f"{kind.capitalize()}EvaluationContext")
    made_before = make_context(state, context.dl_builder, context.dl_denotation_repository)
    constructors = S.ConstructorRepositoryFactory().create(task.domain)
    concept = parse_base('(c_atomic_state "ontable")', constructors).evaluate(made_before)
    role = parse_base('(r_atomic_state "on")', constructors).evaluate(made_before)
    other = task_context(kind, task)
    program = X.dl.ModuleFactory.create_vashe_et_al_icaps2024_program(task.domain, other.domain_context.ext_repository)
    expander = getattr(X, f"{kind.capitalize()}SuccessorExpander")
    other_state = expander(other, program).initial_state()
    own_program = X.dl.ModuleFactory.create_vashe_et_al_icaps2024_program(task.domain, context.domain_context.ext_repository)
    execution_state = expander(context, own_program).initial_state()
    execution_context = getattr(X, f"{kind.capitalize()}EvaluationContext")
    uses = {
        "evaluate with its builders": lambda: [
            e.evaluate(make_context(state, context.dl_builder, context.dl_denotation_repository)).get() for e in expressions
        ],
        "evaluate on a context made before": lambda: [e.evaluate(made_before).get() for e in expressions],
        "execution context of its builder": lambda: execution_context(other.execution_repository, context.execution_builder, program, other_state),
        "read denotations made before": lambda: ([o.get_name() for o in concept], str(role), [(a.get_name(), b.get_name()) for a, b in role]),
        "read an execution state made before": lambda: (str(execution_state), str(execution_state.call_stack), execution_state.phase),
    }
    return program_search(kind, context, task), uses


def outcome_of(use):
    try:
        return use()
    except (RuntimeError, ValueError) as error:
        return type(error), str(error)


@pytest.mark.parametrize("kind", ["ground", "lifted"])
def test_python_uses_a_task_context_beside_its_running_program_search(kind):
    alone = outcome(beside_program_search(kind)[0]())
    # A new task context, so that the searches beside the reads intern into its repositories.
    run, uses = beside_program_search(kind)
    # Alone, every use gives its value, but for the builder of another task context.
    values = {name: outcome_of(use) for name, use in uses.items()}
    assert values["execution context of its builder"][0] is ValueError

    def uses_in_rounds():
        seen = {name: [] for name in uses}
        for _ in range(20 * ROUNDS):
            for name, use in uses.items():
                seen[name].append(outcome_of(use))
        return seen

    seen, searched = beside_searches(uses_in_rounds, lambda: outcome(run()))
    assert searched and searched == [alone] * len(searched)
    # Each use gives what it gives alone, or the search's refusal for the writes.
    busy = (RuntimeError, BUSY)
    refusals = {name: sum(result == busy for result in results) for name, results in seen.items()}
    assert all(result in (values[name], busy) for name, results in seen.items() for result in results)
    assert refusals["evaluate with its builders"] and refusals["evaluate on a context made before"]
    assert not refusals["read denotations made before"] and not refusals["read an execution state made before"]
