"""A call that exhausts the address space on a thread that has raised no C++ exception before:
`python memory_exhausted_in_a_call.py ENTRY HEADROOM_MIB`. ENTRY is `search-ground` or
`search-lifted` (a sketch search, which runs without the interpreter lock), or one of the calls
that keep the lock: `generation` (feature generation from the reference grammar over the states
of a gripper task) or `serialization` (the rows of such states, written one state after another).
The address space is limited to what the process holds once the call is set up, plus
HEADROOM_MIB. The call's MemoryError is caught on its thread; then the limit is lifted and the
main thread runs a short search of its own. Prints the outcome of both."""

import resource
import sys
import threading
from datetime import timedelta

import duvur
from search_helpers import gripper_problem, planning_task, task_context
from serialization_helpers import full_registry
from vurevoz import datasets, kr, serialization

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


if entry.startswith("search-"):
    call = sketch_search(entry.removeprefix("search-"), 40, universal=True)
else:
    call = {"generation": feature_generation, "serialization": state_rows}[entry]()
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
