"""A call that exhausts the address space on a thread that has raised no C++ exception before:
`python memory_exhausted_in_a_call.py ENTRY HEADROOM_MIB`. ENTRY is `search-ground` or
`search-lifted` (a sketch search, which runs without the interpreter lock), or one of the calls
that keep the lock: `generation` (feature generation from the reference grammar over the states
of a gripper task), `serialization` (the rows of such states, written one state after another),
`reader-kr` (a module program of 80,000 features and rules), `reader-pddl` (a gripper problem
of 200,000 balls), `factory` (denotation repositories made until memory runs out) or `graph`
(a path of vertices and edges added to a graph until memory runs out). The address space is limited to what the process holds once the call is set up, plus
HEADROOM_MIB. The call's MemoryError is caught on its thread; then the limit is lifted and the
main thread runs a short search of its own. Prints the outcome of both."""

import resource
import sys
import threading
from datetime import timedelta

import duvur
from search_helpers import gripper_problem, planning_task, task_context
from serialization_helpers import full_registry
from vurevoz import datasets, graphs, kr, serialization

entry, headroom = sys.argv[1], int(sys.argv[2])
P = kr.ps.base


def sketch_search(kind, num_balls, **values):
    """A sketch search of the empty sketch on a fresh task context, as a function of no arguments."""
    context = task_context(kind, planning_task(problem_text=gripper_problem(num_balls)))
    options = getattr(P, f"{kind.capitalize()}SketchSearchOptions")()
    options.max_time = timedelta(seconds=60)
    for name, value in values.items():
        setattr(options, name, value)
    sketch = P.dl.SketchFactory.create_empty(context.domain_context.base_repository)
    return lambda: getattr(P, f"find_{kind}_solution")(context, sketch, options).status


def states_of(num_balls):
    """(planning domain, the states of the ground state space) of a gripper task."""
    lifted_task = planning_task(problem_text=gripper_problem(num_balls))
    graph = datasets.generate_ground_state_graph(task_context("ground", lifted_task).search_context).get_forward_graph()
    return lifted_task.domain, [graph.get_vertex_property(v).state for v in graph.get_vertex_indices()]


def feature_generation():
    S, G, N = kr.dl.base.semantics, kr.dl.base.grammar, kr.dl.base.cnf_grammar
    domain, states = states_of(6)
    reference = G.GrammarFactory.create(G.GrammarSpecification.FEROLT_ET_AL_AAAI2021, domain.get_domain(), G.ConstructorRepositoryFactory().create(domain))
    grammar = N.translate(reference, N.ConstructorRepositoryFactory().create(domain))
    options = N.GenerateOptions()
    options.max_syntactic_complexity = 12
    constructors, denotations = S.ConstructorRepositoryFactory().create(domain), S.DenotationRepositoryFactory().create(domain)
    return lambda: N.generate_ground(grammar, states, constructors, denotations, options)


def state_rows():
    _, states = states_of(10)
    dictionaries = full_registry()
    serialization.register_table(dictionaries, duvur.GroundState, "GroundStates", "GroundState:")

    def serialize_all():
        for state in states:
            serialization.serialize(dictionaries, state)

    return serialize_all


def module_program_reading():
    domain = planning_task().domain
    repository = kr.ps.ext.RepositoryFactory().create(kr.dl.ext.ConstructorRepositoryFactory().create(domain))
    count = 80000
    features = " ".join(f'(:numerical (:symbol f{i}) (:expression (n_count (c_atomic_state "at-robby"))))' for i in range(count))
    rules = " ".join(
        f"(:rule (:symbol r{i}) (:expression (:source-memory m0) (:target-memory m0) (:sketch (:conditions (greater_zero f{i})) (:effects (decreases f{i})))))"
        for i in range(count)
    )
    text = f"(:program (:entry m) (:module (:symbol m) (:arguments) (:registers) (:entry m0) (:memory m0) (:features {features}) (:rules {rules})))"
    return lambda: kr.ps.ext.dl.parse_module_program(text, domain, repository)


def problem_reading():
    """A problem of many balls whose goal is one atom (reading a goal takes longer than reading
    as many initial atoms)."""
    domain = planning_task().domain
    balls = [f"ball{i}" for i in range(1, 200001)]
    text = (
        f"(define (problem many) (:domain gripper) (:objects rooma roomb - room {' '.join(balls)} - ball)"
        f" (:init (at-robby rooma) (free left) (free right) {' '.join(f'(at {ball} rooma)' for ball in balls)}) (:goal (at ball1 roomb)))"
    )
    return lambda: duvur.LiftedPlanningTask.from_text(domain, text)


def repositories_made():
    """Denotation repositories, each a new Python object: the binding runtime ends the process
    where memory runs out while it makes the Python object of a result, which a loop of some
    other factories meets first at some headrooms."""
    domain = planning_task().domain
    factory = kr.dl.base.semantics.DenotationRepositoryFactory()

    def make():
        kept = []
        while True:
            kept.append(factory.create(domain))

    return make


def graph_built():
    def build():
        graph = graphs.DynamicGraph()
        previous = graph.add_vertex()
        while True:
            vertex = graph.add_vertex()
            graph.add_directed_edge(previous, vertex)
            previous = vertex

    return build


if entry.startswith("search-"):
    call = sketch_search(entry.removeprefix("search-"), 40, universal=True)
else:
    call = {
        "generation": feature_generation,
        "serialization": state_rows,
        "reader-kr": module_program_reading,
        "reader-pddl": problem_reading,
        "factory": repositories_made,
        "graph": graph_built,
    }[entry]()
outcome = []


def exhaust():
    try:
        call()
        outcome.append("done")
    except MemoryError:
        outcome.append("MemoryError")


with open("/proc/self/statm") as statm:
    held = int(statm.read().split()[0]) * resource.getpagesize()
soft, hard = resource.getrlimit(resource.RLIMIT_AS)
limit = held + headroom * 2**20
resource.setrlimit(resource.RLIMIT_AS, (limit if hard == resource.RLIM_INFINITY else min(limit, hard), hard))
worker = threading.Thread(target=exhaust)
worker.start()
worker.join()
resource.setrlimit(resource.RLIMIT_AS, (soft, hard))
outcome.append(sketch_search("ground", 2)().name)
print(outcome)
