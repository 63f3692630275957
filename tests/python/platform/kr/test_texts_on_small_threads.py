"""The kr readers on threads of small stacks: a text nested deeper than the thread's stack holds is
refused with a ParseError at its place, never ends the process, and interns nothing; the texts
that read on the main thread and on a thread of the default size read there as before.

Each language's cases run in one child process, each case on a thread of its own, since a read
that ran out of stack would end the process."""

import json
from pathlib import Path

import pytest
from sanitizers import SANITIZED

PDDL = Path(__file__).resolve().parents[2] / "pddl" / "gripper" / "domain.pddl"

# The child: reads `language` nested `depth` deep on a thread of `kib` KiB (0: the default size,
# None: on the main thread) for each case, and prints per case the outcome, the place and notes
# of a refusal, and whether the refusal left the repositories as they were.
CHILD = """
import json, threading
import duvur, _base_probe, _ext_probe, _grammar_probe, _uns_probe
from vurevoz import kr

domain = duvur.PlanningDomain.from_file({domain!r})

def concept(depth):
    return "(c_not " * (depth - 1) + "(c_top)" + ")" * (depth - 1)

def boolean(depth):
    return "(b_not " * (depth - 1) + "(b_const true)" + ")" * (depth - 1)

def module(depth, symbol="m"):
    return (f"(:module (:symbol {{symbol}}) (:arguments) (:registers) (:entry s) (:memory s) "
            f"(:features (:concept (:symbol c) (:expression {{concept(depth)}}))) (:rules))")

def setting(language):
    # (read(text), the text nested depth deep, the repositories whose records a refusal keeps as they were)
    context = kr.DomainContext(domain)
    if language == "constructor":
        repository = context.base_repository.get_dl_repository()
        return (lambda text: _base_probe.parse_base(text, repository)), lambda depth: f"(b_nonempty {{concept(depth - 1)}})", [(_base_probe, repository)]
    if language == "grammar":
        repository = kr.dl.base.grammar.ConstructorRepositoryFactory().create(domain)
        return (lambda text: kr.dl.base.parse_grammar(text, domain.get_domain(), repository)), lambda depth: f"((A {{concept(depth)}}))", [(_grammar_probe, repository)]
    if language == "sketch":
        repository = context.base_repository
        text = lambda depth: f"(:sketch (:features (:boolean (:symbol b) (:expression (b_nonempty {{concept(depth - 1)}})))) (:rules))"
        return (lambda text: kr.ps.base.dl.parse_sketch(text, domain, repository)), text, [(_base_probe, repository), (_base_probe, repository.get_dl_repository())]
    if language in ("module", "program"):
        repository = context.ext_repository
        counts = [(_ext_probe, repository), (_ext_probe, repository.get_dl_repository())]
        if language == "module":
            return (lambda text: kr.ps.ext.dl.parse_module(text, domain, repository)), module, counts
        text = lambda depth: f"(:program (:entry m) {{module(depth, 'helper')}} {{module(depth)}})"
        return (lambda text: kr.ps.ext.dl.parse_module_program(text, domain, repository)), text, counts
    repository = context.uns_repository
    text = lambda depth: f"(:classifier (:symbol k) (:features (:boolean (:symbol p) (:expression {{boolean(depth)}}))) (:expression (or (and p))))"
    return (lambda text: kr.uns.dl.parse_classifier(text, domain, repository)), text, [(_uns_probe, repository), (_uns_probe, repository.get_dl_repository())]

def prepare(language):
    # A shallow text first, so that a refusal would show a record of the deep text left behind.
    read, text, repositories = setting(language)
    read(text(3))
    return read, text, repositories, [probe.record_count(repository) for probe, repository in repositories]

def attempt(read, text, repositories, counts, depth):
    try:
        read(text(depth))
        return {{"outcome": "read"}}
    except kr.ParseError as error:
        diagnostic = error.diagnostic
        return {{"outcome": str(error), "located": diagnostic.location is not None, "notes": [note for note, _ in diagnostic.notes],
                "kept": counts == [probe.record_count(repository) for probe, repository in repositories]}}

results = []
for depth, kib in {cases!r}:
    prepared = prepare({language!r})
    if kib is None:
        results.append(attempt(*prepared, depth))
        continue
    threading.stack_size(kib * 1024)
    thread = threading.Thread(target=lambda: results.append(attempt(*prepared, depth)))
    thread.start()
    thread.join()
print(json.dumps(results))
"""

LANGUAGES = ["constructor", "grammar", "sketch", "module", "program", "classifier"]
CAPPED = "Nesting deeper than 512 levels."
TOO_DEEP_FOR_THE_STACK = "Nesting too deep for the stack of this thread."

# (constructors nested, thread stack in KiB: 0 the default size, None the main thread). A module
# or a program nests its features' expressions 4 or 5 forms deep, which count against the cap.
SHALLOW = [(8, 128)]
DEEP = [(300, 128), (500, 128), (600, 256), (5000, 256), (100_000, 128), (100_000, 0), (100_000, None)]
DEEPEST = [(500, 0), (500, None)]
# A build with address checks keeps a margin of 64 KiB below each level, so that a thread of 64 KiB
# refuses its text before entering its first constructor: those cases say nothing there.
SHORT = [] if SANITIZED else [(500, 64), (5000, 64)]


def run_cases(run_python, language, cases):
    """The outcome of each case by case, run from the smallest stack up: a new thread may get the
    stack of one that ended, if it is up to four times as large as asked for."""
    cases = sorted(cases, key=lambda case: (case[1] is None, case[1] == 0, case[1] or 0))
    result = run_python(CHILD.format(domain=str(PDDL), language=language, cases=cases))
    assert result.returncode == 0, result.stderr[-2000:]
    return dict(zip(cases, json.loads(result.stdout)))


@pytest.mark.parametrize("language", LANGUAGES)
def test_texts_too_deep_for_a_thread_are_refused_and_the_others_read(language, run_python):
    outcomes = run_cases(run_python, language, SHALLOW + DEEP + DEEPEST + SHORT)
    for case in SHALLOW + DEEPEST:
        assert outcomes[case] == {"outcome": "read"}, case
    for (depth, kib), outcome in outcomes.items():
        if outcome["outcome"] == "read":
            assert depth <= 500, (depth, kib)
            continue
        # Refused at the "(" that goes too deep, within the constructs around it, leaving the repositories as they were.
        assert outcome["outcome"] in ((CAPPED, TOO_DEEP_FOR_THE_STACK) if depth > 500 else (TOO_DEEP_FOR_THE_STACK,)), (depth, kib, outcome)
        assert outcome["located"] and outcome["kept"], (depth, kib, outcome)
        assert outcome["notes"] and all(note.startswith("while parsing ") for note in outcome["notes"]), (depth, kib, outcome)
        assert outcome["notes"][0] == "while parsing constructor " + ("b_not" if language == "classifier" else "c_not"), (depth, kib, outcome)
    # A thread of the default size and the main thread refuse only what the cap refuses.
    assert outcomes[(100_000, 0)]["outcome"] == outcomes[(100_000, None)]["outcome"] == CAPPED
    # A stack too small for the text's nesting refuses it as too deep for the stack, however deep it is.
    assert [outcomes[case]["outcome"] for case in SHORT] == [TOO_DEEP_FOR_THE_STACK] * len(SHORT)
