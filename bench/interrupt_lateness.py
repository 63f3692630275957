"""How late Ctrl-C reaches the caller of the long calls other than the searches: seconds from
SIGINT, sent --signal-at seconds into the call as Ctrl-C in a terminal sends it, to the
KeyboardInterrupt reaching the caller, on tasks where each call runs for seconds. A call that runs
no signal handler before it ends answers only then, so its figure is the rest of its run; one that
runs them at its checks answers within the time between two checks plus what it frees.

The cases (--cases picks some):
  state-space-ground       datasets.generate_ground_state_graph_result, gripper with 19 balls, cut at 6,000,000 states
  state-space-lifted       datasets.generate_lifted_state_graph_result, the same task cut at 2,500,000 states
  equivalence-state-graph  datasets.generate_lifted_equivalence_graph (IDENTITY): SIGINT during its state graph, the
                           same task cut at 1,600,000 states (its classes and the quotient graph come after)
  equivalence-classes-gi   datasets.generate_ground_equivalence_graph (GI): SIGINT while it groups the 30,000 states
                           of gripper with 14 balls into classes, colour refinement and canonical forms per state
  features-ground          kr.dl.base.cnf_grammar.generate_ground, the features of the reference grammar up to
                           syntactic complexity 7 on 1,000 states of gripper with 200 balls
  features-lifted          kr.dl.base.cnf_grammar.generate_lifted, the same on the lifted states
  grounding                duvur.ground of a task with one action of three parameters over 70 objects (343,000
                           ground actions)

Each case runs in a process of its own, under an address-space limit (--memory-limit, GiB; within
the hard limit of this process, `ulimit -v`), which makes its task and prints when it calls; this
process sends SIGINT --signal-at seconds later and waits up to --timeout seconds for the child's
caller to get the KeyboardInterrupt, and else prints "still running after N s" and ends it. The
worst of --rounds counts. Run time: a few seconds per case and round, plus what each call takes
after SIGINT (45 s in all where each call runs to its end). No extra dependency. Run:
    python bench/interrupt_lateness.py [--cases NAME ...] [--signal-at S] [--timeout S] [--rounds R] [--memory-limit GiB]
"""

import argparse
import json
import os
import pathlib
import resource
import select
import signal
import subprocess
import sys
import time

import duvur
from address_space import gigabytes, within_hard_limit
from child_processes import started
from command_line import benchmark_parser, positive_seconds, seconds_from_start, whole_number
from generated_tasks import gripper_problem
from vurevoz._vurevoz import datasets, kr

GRIPPER = pathlib.Path(__file__).resolve().parent.parent / "tests" / "python" / "pddl" / "gripper" / "domain.pddl"
TRIPLES_DOMAIN = """(define (domain triples) (:requirements :strips)
  (:predicates (node ?x) (seen ?x ?y ?z))
  (:action visit :parameters (?x ?y ?z) :precondition (and (node ?x) (node ?y) (node ?z)) :effect (seen ?x ?y ?z)))"""
# Seconds that a child may take to make its task before it calls.
SETUP_TIME = 120


def gripper(balls):
    """(planning domain, lifted task) of gripper with `balls` balls."""
    domain = duvur.PlanningDomain.from_file(str(GRIPPER))
    return domain, duvur.LiftedPlanningTask.from_text(domain, gripper_problem(balls))


def search_context(lifted, kind):
    """The ground or lifted task search context of the lifted task `lifted`."""
    if kind == "ground":
        return datasets.GroundTaskSearchContext(duvur.GroundSearchTask(duvur.ground(lifted)), duvur.ExecutionContext())
    return datasets.LiftedTaskSearchContext(duvur.LiftedSearchTask(lifted), duvur.ExecutionContext())


def state_graph_options(max_num_states):
    options = datasets.StateGraphGenerationOptions()
    options.max_num_states = max_num_states
    return options


def state_space_call(kind):
    context = search_context(gripper(19)[1], kind)
    options = state_graph_options(6_000_000 if kind == "ground" else 2_500_000)
    generate = getattr(datasets, f"generate_{kind}_state_graph_result")
    return lambda: generate(context, options)


def equivalence_call(kind, balls, max_num_states, mode):
    context = search_context(gripper(balls)[1], kind)
    options = datasets.EquivalenceGraphGenerationOptions()
    options.state_graph_options = state_graph_options(max_num_states)
    options.policy_mode = getattr(datasets.EquivalencePolicyMode, mode)
    generate = getattr(datasets, f"generate_{kind}_equivalence_graph")
    return lambda: generate([context], options)


def features_call(kind):
    domain, lifted = gripper(200)
    context = search_context(lifted, kind)
    forward = getattr(datasets, f"generate_{kind}_state_graph_result")(context, state_graph_options(1000)).graph.get_forward_graph()
    states = [forward.get_vertex_property(vertex).state for vertex in range(forward.get_num_vertices())]
    G, N, S = kr.dl.base.grammar, kr.dl.base.cnf_grammar, kr.dl.base.semantics
    grammar = G.GrammarFactory.create(G.GrammarSpecification.FEROLT_ET_AL_AAAI2021, domain.get_domain(), G.ConstructorRepositoryFactory().create(domain))
    normal_form = N.translate(grammar, N.ConstructorRepositoryFactory().create(domain))
    options = N.GenerateOptions()
    options.max_syntactic_complexity = 7
    output, denotations = S.ConstructorRepositoryFactory().create(domain), S.DenotationRepositoryFactory().create(domain)
    generate = getattr(N, f"generate_{kind}")
    return lambda: generate(normal_form, states, output, denotations, options)


def grounding_call():
    domain = duvur.PlanningDomain.from_text(TRIPLES_DOMAIN)
    nodes = [f"n{i}" for i in range(70)]
    problem = (
        f"(define (problem triples-{len(nodes)}) (:domain triples) (:objects {' '.join(nodes)})"
        f" (:init {' '.join(f'(node {node})' for node in nodes)}) (:goal (seen n0 n1 n2)))"
    )
    lifted = duvur.LiftedPlanningTask.from_text(domain, problem)
    return lambda: duvur.ground(lifted)


# name: (the call, the task, a function that makes the task and gives the call)
CASES = {
    "state-space-ground": ("generate_ground_state_graph_result", "gripper-19, 6,000,000 states", lambda: state_space_call("ground")),
    "state-space-lifted": ("generate_lifted_state_graph_result", "gripper-19, 2,500,000 states", lambda: state_space_call("lifted")),
    "equivalence-state-graph": (
        "generate_lifted_equivalence_graph",
        "gripper-19, 1,600,000 states",
        lambda: equivalence_call("lifted", 19, 1_600_000, "IDENTITY"),
    ),
    "equivalence-classes-gi": ("generate_ground_equivalence_graph", "gripper-14, 30,000 states, GI", lambda: equivalence_call("ground", 14, 30_000, "GI")),
    "features-ground": ("cnf_grammar.generate_ground", "gripper-200, 1,000 states", lambda: features_call("ground")),
    "features-lifted": ("cnf_grammar.generate_lifted", "gripper-200, 1,000 states", lambda: features_call("lifted")),
    "grounding": ("duvur.ground", "triples-70, 343,000 actions", grounding_call),
}


def run_case(name, memory_limit):
    """The child's part: makes the case's task under the address-space limit, prints when it calls,
    and prints how the call ended and when, on a clock that every process of the machine shares:
    "KeyboardInterrupt", "MemoryError" or "returned". A call that ended in a MemoryError counts as
    that even where the SIGINT comes while the error is handled."""
    resource.setrlimit(resource.RLIMIT_AS, (memory_limit, resource.getrlimit(resource.RLIMIT_AS)[1]))
    # A shell starts a background job with SIGINT ignored: Python's own handler raises.
    signal.signal(signal.SIGINT, signal.default_int_handler)
    call = CASES[name][2]()
    print(json.dumps({"event": "calls", "at": time.monotonic()}), flush=True)
    event = at = None
    try:
        try:
            call()
            event = "returned"
        except MemoryError:
            event = "MemoryError"
        at = time.monotonic()
    except KeyboardInterrupt:
        at = at or time.monotonic()
        event = event or "KeyboardInterrupt"
    print(json.dumps({"event": event, "at": at}), flush=True)


def ending(child):
    """(event, monotonic time) of the child's last report, once it has ended; (None, its last line of
    error text) for a child that ended without one."""
    child.wait()
    lines = child.stdout.read().strip().splitlines()
    if lines:
        last = json.loads(lines[-1])
        return last["event"], last["at"]
    errors = child.stderr.read().strip().splitlines()
    return None, errors[-1] if errors else f"status {child.returncode}"


def measure(name, arguments, memory_limit):
    """One round of the case `name`: the seconds from SIGINT to the caller, or a text that says why
    there are none."""
    command = [sys.executable, __file__, "--child", name, "--memory-limit", repr(memory_limit / 2**30)]
    with started(command, stdin=subprocess.DEVNULL) as child:
        if not select.select([child.stdout], [], [], SETUP_TIME)[0]:
            return f"made no call within {SETUP_TIME} s"
        line = child.stdout.readline()
        if not line:
            return f"made no call: {ending(child)[1]}"
        calls = json.loads(line)["at"]
        time.sleep(max(0.0, calls + arguments.signal_at - time.monotonic()))
        sent = None
        # A child that has ended is not sent the signal: its process id may serve another process.
        if child.poll() is None:
            sent = time.monotonic()
            os.kill(child.pid, signal.SIGINT)
            try:
                child.wait(timeout=arguments.timeout)
            except subprocess.TimeoutExpired:
                return f"still running after {arguments.timeout:g} s"
        event, at = ending(child)
        if event is None:
            return f"ended with: {at}"
        if sent is None or at < sent:
            return f"{event} after {at - calls:.2f} s, before SIGINT"
        return at - sent if event == "KeyboardInterrupt" else f"{event} {at - sent:.2f} s after SIGINT"


def worst(rounds):
    """The worst of the rounds: a text (a round without a figure) before the largest figure."""
    texts = [value for value in rounds if isinstance(value, str)]
    return texts[0] if texts else f"{max(rounds):.3f}"


def main():
    parser = benchmark_parser(__doc__)
    parser.add_argument("--cases", nargs="+", choices=list(CASES), default=list(CASES), metavar="NAME", help="the cases to run (default: all)")
    parser.add_argument("--signal-at", type=seconds_from_start, default=1.0, help="seconds after the call's start (default 1)")
    parser.add_argument("--timeout", type=positive_seconds, default=60.0, help="seconds after SIGINT before a call counts as still running (default 60)")
    parser.add_argument("--rounds", type=whole_number(1), default=1, help="rounds per case; the worst counts (default 1)")
    parser.add_argument("--memory-limit", type=gigabytes, metavar="GiB", help="address space of each case's process (default 4)")
    parser.add_argument("--child", choices=list(CASES), help=argparse.SUPPRESS)
    arguments = parser.parse_args()
    if arguments.child is not None:
        run_case(arguments.child, arguments.memory_limit)
        return
    memory_limit, note = within_hard_limit(parser, "--memory-limit", arguments.memory_limit, gigabytes("4"))
    if note is not None:
        print(note)
    print(
        f"Ctrl-C s: from SIGINT, {arguments.signal_at:g} s into the call, to the KeyboardInterrupt reaching the caller; the worst of {arguments.rounds} round(s)"
    )
    print(f"{'case':24s} {'call':36s} {'task':30s} {'Ctrl-C s':>9s}", flush=True)
    for name in arguments.cases:
        call, task, _ = CASES[name]
        outcome = worst([measure(name, arguments, memory_limit) for _ in range(arguments.rounds)])
        print(f"{name:24s} {call:36s} {task:30s} {outcome:>9s}", flush=True)


if __name__ == "__main__":
    main()
