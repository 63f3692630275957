"""The readers and the walks along deep records on the main thread, after a first call there, with
the stack limit lowered (RLIMIT_STACK): a text or a record deeper than the lowered stack holds is
refused with the error it gets on a thread of that size, never ends the process, and reads once
the limit is raised again. Each case runs in a child process of its own, since the limit is the
process's and a call that ran out of stack would end the process."""

import json
import re
from pathlib import Path

import pytest

GRIPPER = Path(__file__).resolve().parents[1] / "pddl" / "gripper"

# The child: makes the deep and the shallow input (a walk's records on a thread of a large stack,
# so that the main thread's stack grows no deeper than its calls take it), calls on the shallow
# one, lowers the stack limit to `kib` KiB, calls on the deep one, raises the limit back and calls
# on the deep one again; prints both outcomes: "done" or the error's type and text.
CHILD = """
import json, resource, sys, threading
import duvur
from redozurarov.serialization import Dictionaries
from vurevoz import kr, serialization

case, kib, depth = {case!r}, {kib}, {depth}
domain = duvur.PlanningDomain.from_file({domain!r})
concept = lambda depth: "(c_not " * depth + "(c_top)" + ")" * depth

def grammar(depth):
    return f"((A {{concept(depth)}}))"

def effect(depth):
    return ("(define (domain d) (:requirements :strips :conditional-effects) (:predicates (p))"
            " (:action a :parameters () :precondition (p) :effect " + "(when (p) " * depth + "(p)" + ")" * depth + "))")

def module(depth, symbol):
    text = (f"(:module (:symbol {{symbol}}) (:arguments) (:registers) (:entry s) (:memory s) "
            f"(:features (:concept (:symbol c) (:expression {{concept(depth)}}))) (:rules))")
    return kr.ps.ext.dl.parse_module(text, domain, repository)

def serialized(module):
    # A table for every class of the module's records that takes one: a nested record's row is
    # written within its parent's.
    dictionaries = Dictionaries()
    classes = dict.fromkeys(c for m in (kr.ps.ext, kr.ps.ext.dl, kr.dl.ext, kr.dl.ext.semantics, duvur.formalism) for c in vars(m).values() if isinstance(c, type) and hasattr(c, "Fields"))
    for number, c in enumerate(classes):
        try:
            serialization.register_table(dictionaries, c, f"t{{number}}", f"t{{number}}:")
        except TypeError:
            pass
    return serialization.serialize(dictionaries, module)

if case == "grammar":
    call, inputs = lambda text: kr.dl.base.parse_grammar(text, domain.get_domain(), kr.dl.base.grammar.ConstructorRepositoryFactory().create(domain)), (grammar(3), grammar(depth))
elif case == "pddl effect":
    call, inputs = duvur.PlanningDomain.from_text, (effect(3), effect(depth))
else:
    repository = kr.DomainContext(domain).ext_repository
    made = []
    threading.stack_size(64 << 20)
    thread = threading.Thread(target=lambda: made.extend([module(3, "shallow"), module(depth, "deep")]))
    thread.start()
    thread.join()
    call, inputs = serialized, made

def outcome(value):
    try:
        call(value)
        return "done"
    except (kr.ParseError, ValueError, RecursionError) as error:
        return f"{{type(error).__name__}}: {{error}}"

call(inputs[0])
limit = resource.getrlimit(resource.RLIMIT_STACK)
resource.setrlimit(resource.RLIMIT_STACK, (kib << 10, limit[1]))
lowered = outcome(inputs[1])
resource.setrlimit(resource.RLIMIT_STACK, limit)
print(json.dumps([lowered, outcome(inputs[1])]))
"""

# (case, the lowered limit in KiB, the nesting of the deep input, the refusal there): the kr
# reader's ParseError, the PDDL reader's ValueError at the place, a walk's RecursionError.
CASES = [
    ("grammar", 128, 505, "ParseError: Nesting too deep for the stack of this thread."),
    ("pddl effect", 192, 300, r"ValueError: <domain text>:1:\d+: the text is nested too deeply for the stack of this thread"),
    ("serialize", 128, 495, "RecursionError: Nested too deeply for the stack of this thread."),
]


@pytest.mark.parametrize(("case", "kib", "depth", "refusal"), CASES, ids=[case[0] for case in CASES])
def test_a_lowered_stack_limit_refuses_what_it_cannot_hold_and_a_raised_one_holds_it(run_python, case, kib, depth, refusal):
    result = run_python(CHILD.format(case=case, kib=kib, depth=depth, domain=str(GRIPPER / "domain.pddl")))
    assert result.returncode == 0, result.stderr[-2000:]
    lowered, raised = json.loads(result.stdout)
    assert re.fullmatch(refusal, lowered), lowered
    assert raised == "done"
