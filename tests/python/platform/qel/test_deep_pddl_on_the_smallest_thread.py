"""PDDL on a thread of the smallest stack that Python allows (32 KiB): a text whose lists nest up
to the reader's cap of 1,000 levels, or one level past it, reads or raises the reader's
ValueError, from from_text and from_file alike, in every place where a list may nest; a domain and
a task whose numeric expressions the main thread read at their deepest are grounded, expanded,
serialized and released there; and mutated deep texts read there or fail cleanly. Each run is a
child process, since a read that ran past the thread's stack would end the process."""

import json
import random

import pytest
from fuzz_helpers import mutations
from sanitizers import skip_where_the_margin_exceeds_the_smallest_thread

DOMAIN = "(define (domain d) (:requirements :adl :numeric-fluents :derived-predicates) (:types a) (:predicates (p) (r ?x - a)) (:functions (f)) {})"
PROBLEM = "(define (problem q) (:domain d) (:objects o - a) (:init (p) (= (f) 0)) (:goal {}){})"


def nest(form, count, leaf):
    return form * count + leaf + ")" * count


def action(precondition="(p)", effect="(p)"):
    return DOMAIN.format(f"(:action a :parameters () :precondition {precondition} :effect {effect})")


# Each place where a list may nest: whether its text is a domain or a problem (of the domain
# `action()`), and its text with lists nested `depth` levels deep, the define's list included.
KINDS = {
    "requirements": ("domain", lambda depth: "(define (domain deep) (:requirements " + "(" * (depth - 2) + ")" * (depth - 2) + "))"),
    "types": ("domain", lambda depth: "(define (domain deep) (:types a - " + "(" * (depth - 2) + "either a" + ")" * (depth - 2) + "))"),
    "and precondition": ("domain", lambda depth: action(precondition=nest("(and ", depth - 3, "(p)"))),
    "or precondition": ("domain", lambda depth: action(precondition=nest("(or ", depth - 3, "(p)"))),
    "not precondition": ("domain", lambda depth: action(precondition=nest("(not ", depth - 3, "(p)"))),
    "imply precondition": ("domain", lambda depth: action(precondition=nest("(imply (p) ", depth - 3, "(p)"))),
    "exists precondition": ("domain", lambda depth: action(precondition=nest("(exists (?x) ", depth - 3, "(p)"))),
    "expression precondition": ("domain", lambda depth: action(precondition="(> " + nest("(- ", depth - 4, "(f)") + " 0)")),
    "and effect": ("domain", lambda depth: action(effect=nest("(and ", depth - 3, "(p)"))),
    "when effect": ("domain", lambda depth: action(effect=nest("(when (p) ", depth - 3, "(p)"))),
    "forall effect": ("domain", lambda depth: action(effect=nest("(forall (?x) ", depth - 3, "(p)"))),
    "expression effect": ("domain", lambda depth: action(effect="(increase (f) " + nest("(+ 1 ", depth - 4, "(f)") + ")")),
    "derived body": ("domain", lambda depth: DOMAIN.format("(:derived (r ?x) " + nest("(or ", depth - 3, "(p)") + ")")),
    "derived head": ("domain", lambda depth: DOMAIN.format("(:derived (r ?x - " + "(" * (depth - 3) + "either a" + ")" * (depth - 3) + ") (p))")),
    "and goal": ("problem", lambda depth: PROBLEM.format(nest("(and ", depth - 3, "(p)"), "")),
    "or goal": ("problem", lambda depth: PROBLEM.format(nest("(or ", depth - 3, "(p)"), "")),
    "init": ("problem", lambda depth: PROBLEM.format("(p)", "").replace("(:init", "(:init " + "(" * (depth - 2) + ")" * (depth - 2))),
    "metric": ("problem", lambda depth: PROBLEM.format("(p)", " (:metric minimize " + nest("(+ 1 ", depth - 3, "(f)") + ")")),
    # A deep list read whole inside a define that is never closed: the lists still open where the
    # reading fails are released as a tree read whole is.
    "unclosed define": ("domain", lambda depth: action(precondition=nest("(and ", depth - 3, "(p)"))[:-1]),
}
SOURCES = {"domain": "<domain text>", "problem": "<problem text>"}

# The child: reads each (kind of text, path) of `cases` from the file's text and from the file on a
# thread of 32 KiB, and prints the outcomes ("read" or the ValueError's text) in that order, then
# the number of states of a fixed task over the domain of the problem reads and over a fresh one.
READS = """
import json, threading
import duvur
from vurevoz import datasets

def states(domain):
    lifted = duvur.LiftedPlanningTask.from_text(domain, {problem!r})
    task = duvur.GroundSearchTask(duvur.ground(lifted))
    return datasets.generate_ground_state_graph(datasets.GroundTaskSearchContext(task, duvur.ExecutionContext())).get_forward_graph().get_num_vertices()

domain = duvur.PlanningDomain.from_text({domain!r})

def read(what, path, from_file):
    if from_file:
        return duvur.PlanningDomain.from_file(path) if what == "domain" else duvur.LiftedPlanningTask.from_file(domain, path)
    with open(path) as text:
        return duvur.PlanningDomain.from_text(text.read()) if what == "domain" else duvur.LiftedPlanningTask.from_text(domain, text.read())

def attempt(*case):
    try:
        read(*case)
        return "read"
    except ValueError as error:
        return str(error)

outcomes = []
threading.stack_size(32 * 1024)
for what, path in {cases!r}:
    for from_file in (False, True):
        thread = threading.Thread(target=lambda: outcomes.append(attempt(what, path, from_file)))
        thread.start()
        thread.join()
print(json.dumps([outcomes, states(domain), states(duvur.PlanningDomain.from_text({domain!r}))]))
"""


def read_on_the_smallest_thread(run_python, cases):
    """The outcomes of reading each (kind of text, path) of `cases` on a thread of 32 KiB, from its
    text and from its file, and whether the problem reads left their domain as it was."""
    result = run_python(READS.format(domain=action(), problem=PROBLEM.format("(p)", ""), cases=cases))
    assert result.returncode == 0, result.stderr[-2000:]
    outcomes, over_the_domain_read, over_a_fresh_one = json.loads(result.stdout)
    return list(zip(outcomes[::2], outcomes[1::2])), over_the_domain_read == over_a_fresh_one


DEPTHS = [960, 980, 999, 1000, 1001]
CAPPED = "the text is nested too deeply (more than 1000 levels)"
TOO_DEEP_FOR_THE_STACK = "the text is nested too deeply for the stack of this thread"


@pytest.mark.parametrize("kind", KINDS)
def test_a_text_nested_up_to_the_cap_reads_or_raises_on_the_smallest_thread(kind, run_python, tmp_path):
    """The tree of a text is released in the same stack at any depth, so that a text nested
    within the cap that the thread's stack cannot read further is refused there as any other."""
    what, text_of = KINDS[kind]
    paths = [tmp_path / f"{depth}.pddl" for depth in DEPTHS]
    for depth, path in zip(DEPTHS, paths):
        path.write_text(text_of(depth))
    outcomes, kept = read_on_the_smallest_thread(run_python, [(what, str(path)) for path in paths])
    source = SOURCES[what]
    for depth, path, (from_text, from_file) in zip(DEPTHS, paths, outcomes):
        # A file's road into the reader takes a few frames more: its stack may run short a level
        # earlier.
        if from_text.endswith(TOO_DEEP_FOR_THE_STACK):
            assert from_file.startswith(f"{path}:") and from_file.endswith(TOO_DEEP_FOR_THE_STACK), (depth, from_text, from_file)
        else:
            assert from_file == from_text.replace(source, str(path), 1), (depth, from_text, from_file)
        if depth > 1000:
            assert from_text.startswith(source + ":") and from_text.endswith(": " + CAPPED), (depth, from_text)
        else:
            assert from_text == "read" or (from_text.startswith(source + ":") and not from_text.endswith(CAPPED)), (depth, from_text)
    assert kept


def test_mutated_deep_texts_read_or_fail_cleanly_on_the_smallest_thread(run_python, tmp_path):
    """A fuzz run over mutations of the deepest texts of every kind: each reads or raises a
    ValueError located in its text on the smallest thread, none ends the process, and the failed
    problem reads leave their domain as it was."""
    generator = random.Random(31)
    pieces = ["(", ")", " ", "(and ", "(not ", "(- ", "(either ", "?x", ":", ";", "\n", "\x00", "1", "(p)", "(f)"]
    cases = []
    for kind, (what, text_of) in KINDS.items():
        for mutated in mutations(generator, [text_of(999), text_of(1000)], pieces, 25):
            path = tmp_path / f"{len(cases)}.pddl"
            path.write_text(mutated)
            cases.append((what, str(path)))
    outcomes, kept = read_on_the_smallest_thread(run_python, cases)
    for (what, path), (from_text, from_file) in zip(cases, outcomes):
        assert from_text == "read" or from_text.startswith(SOURCES[what] + ":"), (path, from_text)
        assert from_file == "read" or from_file.startswith(path + ":"), (path, from_file)
    assert kept


# The child: reads on the main thread a domain whose action reads and writes a numeric expression
# nested 990 deep and a task of it, grounds it, then on a thread of 32 KiB grounds, expands and
# serializes each, and releases the last references to all of them there. Prints per call its
# result or the error's type and text.
DEEP_EXPRESSIONS = r"""
import json, threading
import duvur
from redozurarov.serialization import Dictionaries
from vurevoz import datasets, serialization

expression = "(- " * 990 + "(f)" + ")" * 990
domain = duvur.PlanningDomain.from_text(
    "(define (domain d) (:requirements :strips :numeric-fluents) (:predicates (p) (q)) (:functions (f))"
    f" (:action a :parameters () :precondition (and (p) (> {expression} -1000)) :effect (and (q) (increase (f) {expression}))))")
held = [domain, duvur.LiftedPlanningTask.from_text(domain, "(define (problem x) (:domain d) (:init (p) (= (f) 1)) (:goal (q)))")]
held.append(duvur.ground(held[1]))
del domain


def num_states(context_type, generate, search_task):
    context = context_type(search_task, duvur.ExecutionContext())
    return generate(context, datasets.StateGraphGenerationOptions()).graph.get_forward_graph().get_num_vertices()


def rows(task):
    dictionaries = Dictionaries()
    classes = [c for c in vars(duvur.formalism).values() if isinstance(c, type) and hasattr(c, "Fields")]
    for number, c in enumerate(classes):
        try:
            serialization.register_table(dictionaries, c, f"t{number}", f"t{number}:")
        except TypeError:
            pass
    return serialization.serialize(dictionaries, task.get_task())


CALLS = {
    "ground": lambda: duvur.ground(held[1]) and "ground",
    "ground states": lambda: num_states(datasets.GroundTaskSearchContext, datasets.generate_ground_state_graph_result, duvur.GroundSearchTask(held[2])),
    "lifted states": lambda: num_states(datasets.LiftedTaskSearchContext, datasets.generate_lifted_state_graph_result, duvur.LiftedSearchTask(held[1])),
    "lifted rows": lambda: rows(held[1]),
    "ground rows": lambda: rows(held[2]),
    "release": lambda: held.clear() or "released",
}


def attempt(call):
    try:
        return CALLS[call]()
    except Exception as error:
        return f"{type(error).__name__}: {error}"


outcomes = {}
threading.stack_size(32 * 1024)
for call in CALLS:
    thread = threading.Thread(target=lambda: outcomes.__setitem__(call, attempt(call)))
    thread.start()
    thread.join()
print(json.dumps(outcomes))
"""


@skip_where_the_margin_exceeds_the_smallest_thread
def test_deep_numeric_expressions_read_on_the_main_thread_are_used_and_released_on_the_smallest_thread(run_python):
    """The expressions of a domain, a task and a ground task are destroyed in the same stack at any
    depth: the last reference to them may go on any thread. A nested value's row is written
    within its parent's, so serializing the deep expressions there is refused."""
    result = run_python(DEEP_EXPRESSIONS)
    assert result.returncode == 0, result.stderr[-2000:]
    refused = "RecursionError: Nested too deeply for the stack of this thread."
    expected = {"ground": "ground", "ground states": 1025, "lifted states": 1025, "lifted rows": refused, "ground rows": refused, "release": "released"}
    assert json.loads(result.stdout) == expected
