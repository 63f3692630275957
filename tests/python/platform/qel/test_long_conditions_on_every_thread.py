"""Grounding with the ground state space after it, and the lifted state space with its axiom
evaluation, take a rule body of any length (a flat conjunction of 30,000 literals, tests of bound
literals and literals that bind a variable each alike) and conditions and effects nested as deep as
the reader takes them, on a thread of the smallest stack that Python allows (32 KiB) and on the
main thread: they give the task's states, and the task serves again after them. Each case runs in a
child process, since a join or a walk that ran past the thread's stack would end the process."""

import json

import pytest
from sanitizers import skip_where_the_margin_exceeds_the_smallest_thread

LONG = 30_000
# The deepest text that the reader takes: 1,000 levels of lists, the define's list included.
DEEPEST = 1000
# The and/or pairs of a condition that nests as deep, below the define's and the action's lists.
HALF = (DEEPEST - 3) // 2


def nest(form, count, leaf):
    return form * count + leaf + ")" * count


def domain(structure, predicates=""):
    return f"(define (domain d) (:requirements :adl :derived-predicates) (:predicates (p) (q) (r) (s ?x) {predicates}) {structure})"


def problem(init="", goal="(q)"):
    return f"(define (problem x) (:domain d) (:objects o) (:init (p) (s o) {init}) (:goal {goal}))"


def names(form, count=LONG):
    return " ".join(form.format(i) for i in range(count))


ACTION = "(:action a :parameters () :precondition {} :effect {})"

# Each kind of task: its domain, a problem whose one action applies (2 states, 1 of them a goal),
# and, for a long body, a problem where the body's last literal fails (1 state, no goal).
KINDS = {
    "precondition of atoms": lambda: (
        domain(ACTION.format(f"(and {names('(p{})')})", "(q)"), names("(p{})")),
        problem(names("(p{})")),
        problem(names("(p{})", LONG - 1)),
    ),
    "precondition of negated atoms": lambda: (
        domain(ACTION.format(f"(and (p) {names('(not (p{}))')})", "(q)"), names("(p{})")),
        problem(),
        problem(f"(p{LONG - 1})"),
    ),
    "precondition binding a variable per atom": lambda: (
        domain(f"(:action a :parameters ({names('?x{}')}) :precondition (and {names('(s{0} ?x{0})')}) :effect (q))", names("(s{} ?x)")),
        problem(names("(s{} o)")),
        problem(names("(s{} o)", LONG - 1)),
    ),
    "derived body of atoms": lambda: (
        domain(f"(:derived (r) (and {names('(p{})')})) " + ACTION.format("(r)", "(q)"), names("(p{})")),
        problem(names("(p{})")),
        problem(names("(p{})", LONG - 1)),
    ),
    # Below, the define's and the action's lists hold the nesting.
    "nested when effect": lambda: (domain(ACTION.format("(p)", nest("(when (p) ", DEEPEST - 3, "(q)"))), problem(), None),
    "nested forall effect": lambda: (domain(ACTION.format("(p)", nest("(forall (?x) ", DEEPEST - 3, "(q)"))), problem(), None),
    "nested exists precondition": lambda: (domain(ACTION.format(nest("(exists (?x) ", DEEPEST - 3, "(s ?x)"), "(q)")), problem(), None),
    # Read as the negation of a derived predicate, whose axioms hold the levels below.
    "nested forall precondition": lambda: (domain(ACTION.format(nest("(forall (?x) ", DEEPEST - 3, "(s ?x)"), "(q)")), problem(), None),
    "and/or precondition": lambda: (
        domain(ACTION.format("".join(f"(and (p{i}) (or (r) " for i in range(HALF)) + "(p)" + "))" * HALF, "(q)"), names("(p{})", HALF)),
        problem(names("(p{})", HALF)),
        None,
    ),
    "nested or derived body": lambda: (
        domain("(:derived (r) " + "(or (q) (and (p) " * HALF + "(p)" + "))" * HALF + ") " + ACTION.format("(r)", "(q)")),
        problem(),
        None,
    ),
    # The problem's define and goal lists, then the innermost conjunction of every variable.
    "nested exists goal": lambda: (
        domain(ACTION.format("(p)", "(q)")),
        problem(goal=names("(exists (?x{}) ", DEEPEST - 4) + f"(and (q) {names('(s ?x{})', DEEPEST - 4)})" + ")" * (DEEPEST - 4)),
        None,
    ),
}

# The child: reads the domain and the problems that the file `texts` lists (JSON) on the main
# thread, then on a thread of `kib` KiB (on the main thread for 0) gives for each problem its
# numbers of states and of goal states, ground or lifted, and for the first again; an error as its
# type and text.
CHILD = r"""
import json, sys, threading
import duvur
from vurevoz import datasets

with open(sys.argv[1]) as file:
    texts = json.load(file)
call, kib = sys.argv[2], int(sys.argv[3])
domain = duvur.PlanningDomain.from_text(texts[0])
tasks = [duvur.LiftedPlanningTask.from_text(domain, text) for text in texts[1:]]


def states(task):
    if call == "ground":
        search, context, generate = duvur.GroundSearchTask(duvur.ground(task)), datasets.GroundTaskSearchContext, datasets.generate_ground_state_graph
    else:
        search, context, generate = duvur.LiftedSearchTask(task), datasets.LiftedTaskSearchContext, datasets.generate_lifted_state_graph
    graph = generate(context(search, duvur.ExecutionContext()), datasets.StateGraphGenerationOptions()).get_forward_graph()
    return [graph.get_num_vertices(), sum(search.is_goal(graph.get_vertex_property(v).state) for v in graph.get_vertex_indices())]


def attempt(task):
    try:
        return states(task)
    except Exception as error:
        return f"{type(error).__name__}: {error}"


outcomes = []
run = lambda: outcomes.extend([attempt(task) for task in tasks] + [attempt(tasks[0])])
if kib:
    threading.stack_size(kib * 1024)
    thread = threading.Thread(target=run)
    thread.start()
    thread.join()
else:
    run()
print(json.dumps(outcomes))
"""

THREADS = [pytest.param(32, id="32 KiB thread", marks=skip_where_the_margin_exceeds_the_smallest_thread), pytest.param(0, id="main thread")]


@pytest.mark.parametrize("call", ["ground", "lifted"])
@pytest.mark.parametrize("kib", THREADS)
@pytest.mark.parametrize("kind", KINDS)
def test_a_long_or_deep_condition_gives_the_states_on_every_thread(kind, kib, call, run_python, tmp_path):
    """A join keeps where it stands at each literal in a list of its own: the tests of bound
    literals and the steps that bind variables take no stack, at any length and any depth."""
    domain_text, holds, fails = KINDS[kind]()
    texts = tmp_path / "texts.json"
    texts.write_text(json.dumps([domain_text, holds] + ([fails] if fails else [])))
    result = run_python(CHILD, texts, call, kib)
    assert result.returncode == 0, result.stderr[-2000:]
    reached, unreached = [2, 1], [1, 0]
    assert json.loads(result.stdout) == [reached] + ([unreached] if fails else []) + [reached]
