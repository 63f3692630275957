"""Native stack that the kr readers and the PDDL reader take along a text's nesting: per text
language, the deepest nesting that a thread of the default size reads (the kr readers refuse an
expression that nests more than 512 constructors, the PDDL reader a text whose lists nest more than
1,000 levels), the smallest thread stack that reads that text, the deepest nesting that threads of
--small KiB (128 and 256 by default) read, and what a text one level deeper gets there: "stack"
(the kr readers' ParseError "Nesting too deep for the stack of this thread.", the PDDL reader's
ValueError "... the text is nested too deeply for the stack of this thread"), "cap" (the ParseError
"Nesting deeper than 512 levels.", the ValueError "... the text is nested too deeply (more than
1000 levels)") or "crash" (the process ended by a signal).

Each read runs on a thread of the given stack size (`threading.stack_size`) in a fresh
interpreter, so that no thread takes over the larger stack of one that ended before it, and so
that a read that ran out of stack would end only its own process; the sizes are found by
bisection, to 4 KiB. The kr texts nest `c_not` (`b_not` for the Uns booleans) around `c_top` in a
feature of the smallest text of their language, over the gripper fixture domain; the columns of
nesting count those, so that a text of n holds n + 1 constructors (n + 2 in a sketch, whose feature
wraps them in a b_nonempty), which is what the cap counts. The PDDL texts are domains of one
action that nest `not` in its precondition (a condition), `when` in its effect (an effect) and `+`
in a numeric expression that an `and` of effects increases a function by (an expression); the
columns count those forms, and the cap counts the lists around them as well (four more).
No extra dependency. Run:
    python bench/reader_stack.py [--small KIB ...]
"""

import pathlib
import subprocess
import sys

from command_line import benchmark_parser, whole_number

# python -c READ LANGUAGE DEPTH KIB: prints "read", "cap" or "stack" (the reader's refusal), or
# dies of the stack.
READ = """
import pathlib, sys, threading
import duvur
from vurevoz._vurevoz import kr

language, depth, kib = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
domain = duvur.PlanningDomain.from_file(str(pathlib.Path(sys.argv[4]) / "domain.pddl"))
context = kr.DomainContext(domain)

def nested(form, leaf):
    return form * depth + leaf + ")" * depth

concept = nested("(c_not ", "(c_top)")
boolean = nested("(b_not ", "(b_const true)")
ACTION = ("(define (domain d) (:requirements :adl :numeric-fluents) (:predicates (p)) (:functions (f))"
          " (:action a :parameters () :precondition {} :effect {}))")

def module(symbol):
    return f"(:module (:symbol {symbol}) (:arguments) (:registers) (:entry s) (:memory s) (:features (:concept (:symbol c) (:expression {concept}))) (:rules))"

READERS = {
    "sketch": lambda: kr.ps.base.dl.parse_sketch(
        f"(:sketch (:features (:boolean (:symbol b) (:expression (b_nonempty {concept})))) (:rules))", domain, context.base_repository
    ),
    "module": lambda: kr.ps.ext.dl.parse_module(module("m"), domain, context.ext_repository),
    "program": lambda: kr.ps.ext.dl.parse_module_program(f"(:program (:entry m) {module('m')})", domain, context.ext_repository),
    "classifier": lambda: kr.uns.dl.parse_classifier(
        f"(:classifier (:symbol c) (:features (:boolean (:symbol p) (:expression {boolean}))) (:expression (or (and p))))", domain, context.uns_repository
    ),
    "grammar": lambda: kr.dl.base.parse_grammar(f"((A {concept}))", domain.get_domain(), kr.dl.base.grammar.ConstructorRepositoryFactory().create(domain)),
    "uns boolean": lambda: kr.dl.uns.parse_boolean(boolean),
    "pddl condition": lambda: duvur.PlanningDomain.from_text(ACTION.format(nested("(not ", "(p)"), "(p)")),
    "pddl effect": lambda: duvur.PlanningDomain.from_text(ACTION.format("(p)", nested("(when (p) ", "(p)"))),
    "pddl expression": lambda: duvur.PlanningDomain.from_text(ACTION.format("(p)", "(and (p) (increase (f) " + nested("(+ 1 ", "(f)") + "))")),
}
REFUSALS = {
    "Nesting deeper than 512 levels.": "cap",
    "Nesting too deep for the stack of this thread.": "stack",
    "the text is nested too deeply (more than 1000 levels)": "cap",
    "the text is nested too deeply for the stack of this thread": "stack",
}
outcome = []

def read():
    try:
        READERS[language]()
        outcome.append("read")
    except (kr.SemanticError, ValueError) as error:
        # The PDDL reader's texts begin with the place: the file, line and column.
        outcome.append(REFUSALS.get(str(error).rsplit(": ", 1)[-1], f"refused: {error}"))

threading.stack_size(kib * 1024)
thread = threading.Thread(target=read)
thread.start()
thread.join()
print(outcome[0])
"""
LANGUAGES = ["sketch", "module", "program", "classifier", "grammar", "uns boolean", "pddl condition", "pddl effect", "pddl expression"]
GRIPPER = str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "python" / "pddl" / "gripper")
# Linux's default for a new thread (the stack limit, `ulimit -s`, on most systems).
DEFAULT = 8192


def outcome(language, depth, kib):
    """What a thread of `kib` KiB of stack makes of the text of `depth` nested constructors: "read",
    "cap", "stack" or "crash"."""
    result = subprocess.run([sys.executable, "-c", READ, language, str(depth), str(kib), GRIPPER], capture_output=True, text=True, timeout=120)
    if result.returncode < 0:
        return "crash"
    return result.stdout.strip() or result.stderr.strip()[-200:]


def deepest(language, kib, below):
    """The most nested constructors, fewer than `below`, that a thread of `kib` KiB reads."""
    low, high = 0, below
    while high - low > 1:
        middle = (low + high) // 2
        low, high = (middle, high) if outcome(language, middle, kib) == "read" else (low, middle)
    return low


def smallest_stack(language, depth):
    """The fewest KiB of stack, a multiple of 4, of a thread that reads `depth` nested constructors."""
    low, high = 32, DEFAULT
    while high - low > 4:
        middle = (low + high) // 8 * 4
        low, high = (low, middle) if outcome(language, depth, middle) == "read" else (middle, high)
    return high


def main():
    parser = benchmark_parser(__doc__)
    parser.add_argument("--small", type=whole_number(32, DEFAULT), nargs="+", default=[128, 256], help="the stacks of the small threads, KiB (default 128 256)")
    arguments = parser.parse_args()
    columns = "".join(f" {f'{kib} KiB: deepest, deeper':>26}" for kib in arguments.small)
    print(f"{'language':<15} {'deepest read':>12} {'stack for it':>13}{columns}")
    for language in LANGUAGES:
        depth = deepest(language, DEFAULT, 1024)
        cells = ""
        for kib in arguments.small:
            small = deepest(language, kib, depth + 1)
            cells += f" {small:>19}, {outcome(language, small + 1, kib):>5}"
        print(f"{language:<15} {depth:>12} {smallest_stack(language, depth):>9} KiB{cells}", flush=True)


if __name__ == "__main__":
    main()
