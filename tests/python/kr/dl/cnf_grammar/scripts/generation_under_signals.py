"""Feature generation while Python's signal handlers run: `python generation_under_signals.py CASE
KIND [ACTION]`, KIND `ground` or `lifted`, over the 88 states of the gripper fixture p3 and the
reference grammar. A generation runs the handlers at its clock reads, at most every 100 ms. Prints
one JSON report.

- `ctrl-c`: prints "ready", then runs a generation without bounds (it would run until memory runs
  out); the parent sends SIGINT. Reports when the KeyboardInterrupt reached the caller
  (time.monotonic), and its context and cause.
- `raises`: the same generation, with a SIGALRM handler 0.3 s into it that raises an exception of
  its own. Reports the seconds from the timer's expiry to the caller, the exception's type and
  arguments, its context and cause.
- `rerun`: interrupts a generation to complexity 9 by a handler's exception at several points, then
  makes the same call again with the same repositories. Reports how many calls were interrupted,
  the rerun's features and counts, and those of the call with fresh repositories.
- `reentrant ACTION`: runs the generation to complexity 9 with a SIGALRM handler every 30 ms that,
  in its first two runs, makes the call ACTION names with the outer call's own grammar and
  repositories and notes what it returned or raised, then disarms the timer. Reports the outer
  call's features and counts alone and beside the handler, what ACTION returns alone, and the
  notes.
- `search-meanwhile`: the denotation repository is a task context's, over gripper with 10 balls; the
  handler starts a module-program search of that task context on a thread, which interns into that
  repository, and returns once the search runs. Reports what the generation raised."""

import json
import resource
import signal
import sys
import threading
import time
from datetime import timedelta

from planning_helpers import Search, load
from search_helpers import gripper_problem, planning_task, task_context
from vurevoz import datasets, kr

# A runaway generation ends the child at 4 GiB more than it maps now rather than at the machine's
# memory (a sanitizer's runtime maps much before anything runs).
mapped = int(open("/proc/self/statm").read().split()[0]) * resource.getpagesize()
resource.setrlimit(resource.RLIMIT_AS, (mapped + (4 << 30), mapped + (4 << 30)))
case, kind = sys.argv[1], sys.argv[2]
G, N, S = kr.dl.base.grammar, kr.dl.base.cnf_grammar, kr.dl.base.semantics
GENERATE = {"ground": N.generate_ground, "lifted": N.generate_lifted}[kind]
CONTEXT = {"ground": S.GroundEvaluationContext, "lifted": S.LiftedEvaluationContext}[kind]
UNBOUNDED, COMPLETES = 2**64 - 1, 9
HANDLER_RUNS = 2
OTHER_GRAMMAR = '((c (c_top or c_some r c or c_and c c)) (r (r_atomic_state "at" or r_inverse r)))'


def options_up_to(complexity):
    options = N.GenerateOptions()
    options.max_syntactic_complexity = complexity
    return options


def summary(results):
    statistics = results.statistics
    texts = [str(f) for name in ("concepts", "roles", "booleans", "numericals") for f in getattr(results, name)]
    return {"features": texts, "counts": [statistics.num_generated, statistics.num_pruned, statistics.num_kept], "status": results.status.name}


def error(exception):
    return [type(exception).__name__, str(exception)]


class Stopped(Exception):
    pass


def interrupted_by_handler(call, delay):
    """Whether `call` was ended by a handler that raised `delay` seconds into it (the first run of
    the check after that); disarms the timer in the run that raises."""

    def handler(signum, frame):
        raise Stopped

    signal.signal(signal.SIGALRM, handler)
    signal.setitimer(signal.ITIMER_REAL, delay)
    try:
        call()
    except Stopped:
        return True
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
    return False


def normal_form_grammar(domain):
    """(normal-form repository, the reference grammar's translation there) over the domain."""
    feature_grammar = G.GrammarFactory.create(
        G.GrammarSpecification.FEROLT_ET_AL_AAAI2021, domain.get_domain(), G.ConstructorRepositoryFactory().create(domain)
    )
    repository = N.ConstructorRepositoryFactory().create(domain)
    return repository, N.translate(feature_grammar, repository)


task = load("gripper", "p3.pddl")
domain = task.domain
states = Search(task, kind).breadth_first_states()
grammar_repository, grammar = normal_form_grammar(domain)
output, denotations = S.ConstructorRepositoryFactory().create(domain), S.DenotationRepositoryFactory().create(domain)


def generate(complexity, output=output, denotations=denotations, grammar=grammar, states=states):
    return GENERATE(grammar, states, output, denotations, options_up_to(complexity))


def fresh(complexity):
    return generate(complexity, S.ConstructorRepositoryFactory().create(domain), S.DenotationRepositoryFactory().create(domain))


report = {}
if case == "ctrl-c":
    signal.signal(signal.SIGINT, signal.default_int_handler)
    print("ready", flush=True)
    try:
        generate(UNBOUNDED)
        report["returned"] = True
    except KeyboardInterrupt as caught:
        report.update(caught=time.monotonic(), context=repr(caught.__context__), cause=repr(caught.__cause__))
elif case == "raises":

    def handler(signum, frame):
        raise Stopped("from the handler", signum)

    signal.signal(signal.SIGALRM, handler)
    signal.setitimer(signal.ITIMER_REAL, 0.3)
    expiry = time.monotonic() + 0.3
    try:
        generate(UNBOUNDED)
        report["returned"] = True
    except Stopped as caught:
        report.update(late=time.monotonic() - expiry, args=list(caught.args), context=repr(caught.__context__), cause=repr(caught.__cause__))
elif case == "rerun":
    report["interrupted"] = sum(interrupted_by_handler(lambda: generate(COMPLETES), delay) for delay in (0.001, 0.15, 0.3))
    report["rerun"], report["fresh"] = summary(generate(COMPLETES)), summary(fresh(COMPLETES))
elif case == "reentrant":
    action = sys.argv[3]
    kept_before = generate(2).concepts[-1]
    other_feature_grammar = kr.dl.base.parse_grammar(OTHER_GRAMMAR, domain.get_domain(), G.ConstructorRepositoryFactory().create(domain))
    other_grammar = N.translate(other_feature_grammar, N.ConstructorRepositoryFactory().create(domain))
    actions = {
        "same generation, fewer states": lambda: summary(generate(5, states=states[:10])),
        "another grammar": lambda: summary(generate(6, grammar=other_grammar)),
        "translation into the grammar's repository": lambda: str(N.translate(other_feature_grammar, grammar_repository)),
        "evaluation": lambda: str(kept_before.evaluate(CONTEXT(states[-1], S.Builder(), denotations))),
        "read": lambda: [str(grammar), str(kept_before), kept_before.syntactic_complexity()],
        "output repository cleared": output.clear,
        "grammar's repository cleared": grammar_repository.clear,
    }
    call = actions[action]
    notes, runs = [], [0]

    def handler(signum, frame):
        # Its first runs only, all inside the outer call, which runs for a second or more. A run
        # may come inside the call that an earlier run makes, whose generation runs the handlers too.
        runs[0] += 1
        if runs[0] > HANDLER_RUNS:
            return
        if runs[0] == HANDLER_RUNS:
            signal.setitimer(signal.ITIMER_REAL, 0)
        try:
            notes.append(call())
        except Exception as raised:
            notes.append(error(raised))

    report["alone"] = summary(fresh(COMPLETES))
    report["action alone"] = None if action.endswith("cleared") else call()
    signal.signal(signal.SIGALRM, handler)
    signal.setitimer(signal.ITIMER_REAL, 0.03, 0.03)
    report["beside the handler"], report["notes"] = summary(generate(COMPLETES)), notes
elif case == "search-meanwhile":
    lifted_task = planning_task(problem_text=gripper_problem(10))
    context = task_context("ground", lifted_task)
    graph_options = datasets.StateGraphGenerationOptions()
    graph_options.max_num_states = 200
    graph = datasets.generate_ground_state_graph(context.search_context, graph_options).get_forward_graph()
    task_states = [graph.get_vertex_property(v).state for v in range(graph.get_num_vertices())]
    looping = (
        "(:program (:entry m) (:module (:symbol m) (:arguments) (:registers) (:entry m0) (:memory m0) (:features) (:rules"
        " (:rule (:symbol loop) (:expression (:source-memory m0) (:target-memory m0) (:sketch (:conditions) (:effects)))))))"
    )
    program = kr.ps.ext.dl.parse_module_program(looping, lifted_task.domain, context.domain_context.ext_repository)
    search_options = kr.ps.ext.GroundModuleProgramSearchOptions()
    search_options.max_time = timedelta(seconds=1.5)
    search = threading.Thread(target=kr.ps.ext.find_ground_solution, args=(context, program, search_options))
    _, task_grammar = normal_form_grammar(lifted_task.domain)

    def search_runs():
        """Whether the task context's denotation repository is refused to a new evaluation context."""
        try:
            S.GroundEvaluationContext(task_states[0], S.Builder(), context.dl_denotation_repository)
            return False
        except RuntimeError:
            return True

    def handler(signum, frame):
        if search.ident is None:
            search.start()
            give_up = time.monotonic() + 30
            while not search_runs() and time.monotonic() < give_up:
                time.sleep(0.005)

    signal.signal(signal.SIGALRM, handler)
    signal.setitimer(signal.ITIMER_REAL, 0.001)
    try:
        GENERATE(
            task_grammar, task_states, S.ConstructorRepositoryFactory().create(lifted_task.domain), context.dl_denotation_repository, options_up_to(UNBOUNDED)
        )
        report["returned"] = True
    except RuntimeError as raised:
        report["raised"] = error(raised)
    search.join()
print(json.dumps(report))
