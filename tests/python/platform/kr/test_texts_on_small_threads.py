"""The kr readers on threads of small stacks, the smallest that Python allows (32 KiB) included: a
text nested deeper than the thread's stack holds is refused with a ParseError at its place, never
ends the process, and interns nothing, not even the shallower features before the deep one; the
texts that read on the main thread and on a thread of the default size read there as before, the
deepest that the cap lets through (512 constructors in every language) among them, and shallow
ones, the reference texts among them, read on the smallest thread as on the main thread.

Each language's cases run in one child process, each case on a thread of its own, since a read
that ran out of stack would end the process."""

import json
from pathlib import Path

import pytest
from sanitizers import SANITIZED, skip_where_the_margin_exceeds_the_smallest_thread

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
            f"(:features {{shallow_feature('concept', depth)}} (:concept (:symbol c) (:expression {{concept(depth)}}))) (:rules))")

def shallow_feature(kind, depth):
    # A feature that a text nested `depth` deep holds before its deep one, and that no other text
    # holds, so that a refusal would show it stored.
    expression = "(c_top)" if kind == "concept" else "(b_nonempty (c_top))"
    return f"(:{{kind}} (:symbol shallow{{depth}}) (:expression {{expression}}))"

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
        text = lambda depth: (f"(:sketch (:features {{shallow_feature('boolean', depth)}} "
                              f"(:boolean (:symbol b) (:expression (b_nonempty {{concept(depth - 1)}})))) (:rules))")
        return (lambda text: kr.ps.base.dl.parse_sketch(text, domain, repository)), text, [(_base_probe, repository), (_base_probe, repository.get_dl_repository())]
    if language in ("module", "program"):
        repository = context.ext_repository
        counts = [(_ext_probe, repository), (_ext_probe, repository.get_dl_repository())]
        if language == "module":
            return (lambda text: kr.ps.ext.dl.parse_module(text, domain, repository)), module, counts
        text = lambda depth: f"(:program (:entry m) {{module(2, f'helper{{depth}}')}} {{module(depth)}})"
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

# (constructors nested, thread stack in KiB: 0 the default size, None the main thread). Every
# language counts the constructors of one expression, whatever forms of the language enclose it.
SHALLOW = [(8, 128)]
DEEP = [(300, 128), (500, 128), (600, 256), (5000, 256), (100_000, 128), (100_000, 0), (100_000, None)]
DEEPEST = [(512, 0), (512, None)]
CAPPED_CASES = [(513, 0), (513, None)]
# A build with address checks keeps a margin of 64 KiB below each level, so that threads of 32 and
# 64 KiB refuse their texts before entering their first constructor: those cases say nothing there.
# Near the limit, each depth from 100 to 300 on a thread of 64 KiB: the deepest text that the thread
# holds and the shallowest that it refuses lie among them, whatever the frames of the build.
SHORT = [] if SANITIZED else [(500, 64), (5000, 64), (512, 32), (100_000, 32)]
SMALLEST_SHALLOW = [] if SANITIZED else [(8, 32)]
NEAR_THE_LIMIT = [] if SANITIZED else [(depth, 64) for depth in range(100, 301)]


def run_cases(run_python, language, cases):
    """The outcome of each case by case, run from the smallest stack up: a new thread may get the
    stack of one that ended, if it is up to four times as large as asked for."""
    cases = sorted(cases, key=lambda case: (case[1] is None, case[1] == 0, case[1] or 0))
    result = run_python(CHILD.format(domain=str(PDDL), language=language, cases=cases))
    assert result.returncode == 0, result.stderr[-2000:]
    return dict(zip(cases, json.loads(result.stdout)))


@pytest.mark.parametrize("language", LANGUAGES)
def test_texts_too_deep_for_a_thread_are_refused_and_the_others_read(language, run_python):
    outcomes = run_cases(run_python, language, SHALLOW + DEEP + DEEPEST + CAPPED_CASES + SHORT + SMALLEST_SHALLOW + NEAR_THE_LIMIT)
    for case in SHALLOW + SMALLEST_SHALLOW + DEEPEST:
        assert outcomes[case] == {"outcome": "read"}, case
    for (depth, kib), outcome in outcomes.items():
        if outcome["outcome"] == "read":
            assert depth <= 512, (depth, kib)
            continue
        # Refused at the "(" that goes too deep, within the constructs around it, leaving the
        # repositories as they were, the shallow feature before the deep one included.
        assert outcome["outcome"] in ((CAPPED, TOO_DEEP_FOR_THE_STACK) if depth > 512 else (TOO_DEEP_FOR_THE_STACK,)), (depth, kib, outcome)
        assert outcome["located"] and outcome["kept"], (depth, kib, outcome)
        assert outcome["notes"] and all(note.startswith("while parsing ") for note in outcome["notes"]), (depth, kib, outcome)
        assert outcome["notes"][0] == "while parsing constructor " + ("b_not" if language == "classifier" else "c_not"), (depth, kib, outcome)
    # A thread of the default size and the main thread refuse only what the cap refuses.
    assert [outcomes[case]["outcome"] for case in CAPPED_CASES + [(100_000, 0), (100_000, None)]] == [CAPPED] * 4
    # A stack too small for the text's nesting refuses it as too deep for the stack, however deep it is.
    assert [outcomes[case]["outcome"] for case in SHORT] == [TOO_DEEP_FOR_THE_STACK] * len(SHORT)
    # Near the limit of a thread, its texts read up to a depth and are refused from there on.
    near = [outcomes[case]["outcome"] == "read" for case in NEAR_THE_LIMIT]
    assert near == sorted(near, reverse=True) and (not near or near[0] and not near[-1]), near


# The child: makes each reference text of the factories (each reference sketch over its fixture
# domain, the reference modules and program of blocks4ops, the reference grammar of gripper) and
# prints it, on the main thread and then on a thread of 32 KiB, and prints the names of those whose
# text differs there (or that raised), with the error.
REFERENCES_ON_THE_SMALLEST_THREAD = """
import json, threading
import duvur
from vurevoz import kr

def domain(name):
    return duvur.PlanningDomain.from_file({pddl!r} + "/" + name + "/domain.pddl")

S, M = kr.ps.base.dl.SketchFactory, kr.ps.ext.dl.ModuleFactory
SKETCHES = {{"gripper": S.create_gripper_ferolt_et_al_aaai2021, "delivery": S.create_delivery_ferolt_et_al_aaai2021,
             "blocks3ops": S.create_blocks3ops_ferolt_et_al_aaai2021, "spanner": S.create_spanner_ferolt_et_al_aaai2021}}

def texts():
    made = {{}}
    for name, create in SKETCHES.items():
        planning = domain(name)
        made[name + " sketch"] = str(create(planning, kr.DomainContext(planning).base_repository))
    blocks = domain("blocks4ops")
    made["modules"] = [str(module) for module in M.create_vashe_et_al_icaps2024_modules(blocks, kr.DomainContext(blocks).ext_repository)]
    made["program"] = str(M.create_vashe_et_al_icaps2024_program(blocks, kr.DomainContext(blocks).ext_repository))
    gripper = domain("gripper")
    grammar = kr.dl.base.grammar.GrammarFactory.create_ferolt_et_al_aaai2021(
        gripper.get_domain(), kr.dl.base.grammar.ConstructorRepositoryFactory().create(gripper))
    made["grammar"] = str(grammar)
    return made

def attempt():
    try:
        return texts()
    except Exception as error:
        return f"{{type(error).__name__}}: {{error}}"

expected = texts()
outcomes = []
threading.stack_size(32 * 1024)
thread = threading.Thread(target=lambda: outcomes.append(attempt()))
thread.start()
thread.join()
got = outcomes[0]
print(json.dumps(got if isinstance(got, str) else [name for name in expected if got.get(name) != expected[name]]))
"""


@skip_where_the_margin_exceeds_the_smallest_thread
def test_the_reference_texts_read_on_the_smallest_thread_as_on_the_main_thread(run_python):
    """A shallow text leaves the smallest thread room for the margins that the readers and the
    printers keep below each level: the factories' texts read and print there as on the main
    thread."""
    result = run_python(REFERENCES_ON_THE_SMALLEST_THREAD.format(pddl=str(PDDL.parents[1])))
    assert result.returncode == 0, result.stderr[-2000:]
    assert json.loads(result.stdout) == []
