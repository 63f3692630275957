"""Native stack that the kr readers take along a text's nesting: per text language, the deepest
nesting of constructors that it reads (it refuses a text nested deeper than 512 levels), the
smallest thread stack that reads that text, and the deepest nesting that a thread of --small KiB
reads.

Each read runs on a thread of the given stack size (`threading.stack_size`) in a fresh
interpreter, since a read that runs out of stack ends its process with SIGSEGV; the sizes are
found by bisection, to 4 KiB. The texts nest `c_not` (`b_not` for the Uns booleans) around
`c_top` in a feature of the smallest text of their language, over the gripper fixture domain;
the columns of nesting count those (the forms of the language and the innermost constructor
count as levels too).
No extra dependency. Run:
    python bench/reader_stack.py [--small KIB]
"""

import pathlib
import subprocess
import sys

from command_line import benchmark_parser

# python -c READ LANGUAGE DEPTH KIB: prints "read" or the reader's refusal, or dies of the stack.
READ = """
import pathlib, sys, threading
import duvur
from vurevoz._vurevoz import kr

language, depth, kib = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
domain = duvur.PlanningDomain.from_file(str(pathlib.Path(sys.argv[4]) / "domain.pddl"))
context = kr.DomainContext(domain)
concept = "(c_not " * depth + "(c_top)" + ")" * depth
boolean = "(b_not " * depth + "(b_const true)" + ")" * depth
READERS = {
    "sketch": lambda: kr.ps.base.dl.parse_sketch(
        f"(:sketch (:features (:boolean (:symbol b) (:expression (b_nonempty {concept})))) (:rules))", domain, context.base_repository
    ),
    "module": lambda: kr.ps.ext.dl.parse_module(
        f"(:module (:symbol m) (:arguments) (:registers) (:entry s) (:memory s) (:features (:concept (:symbol c) (:expression {concept}))) (:rules))",
        domain,
        context.ext_repository,
    ),
    "classifier": lambda: kr.uns.dl.parse_classifier(
        f"(:classifier (:symbol c) (:features (:boolean (:symbol p) (:expression {boolean}))) (:expression (or (and p))))", domain, context.uns_repository
    ),
    "grammar": lambda: kr.dl.base.parse_grammar(f"((A {concept}))", domain.get_domain(), kr.dl.base.grammar.ConstructorRepositoryFactory().create(domain)),
    "uns boolean": lambda: kr.dl.uns.parse_boolean(boolean),
}
outcome = []

def read():
    try:
        READERS[language]()
        outcome.append("read")
    except kr.SemanticError as error:
        outcome.append(f"refused: {error}")

threading.stack_size(kib * 1024)
thread = threading.Thread(target=read)
thread.start()
thread.join()
print(outcome[0])
"""
LANGUAGES = ["sketch", "module", "classifier", "grammar", "uns boolean"]
GRIPPER = str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "python" / "pddl" / "gripper")
# The stack of a thread that reads every text the readers accept: Linux's default for a new thread.
AMPLE = 8192


def reads(language, depth, kib):
    """Whether a thread of `kib` KiB of stack reads the text of `depth` nested constructors."""
    result = subprocess.run([sys.executable, "-c", READ, language, str(depth), str(kib), GRIPPER], capture_output=True, text=True, timeout=120)
    return result.returncode == 0 and result.stdout.strip() == "read"


def deepest(language, kib, below):
    """The most nested constructors, fewer than `below`, that a thread of `kib` KiB reads."""
    low, high = 0, below
    while high - low > 1:
        middle = (low + high) // 2
        low, high = (middle, high) if reads(language, middle, kib) else (low, middle)
    return low


def smallest_stack(language, depth):
    """The fewest KiB of stack, a multiple of 4, of a thread that reads `depth` nested constructors."""
    low, high = 32, AMPLE
    while high - low > 4:
        middle = (low + high) // 8 * 4
        low, high = (low, middle) if reads(language, depth, middle) else (middle, high)
    return high


def main():
    parser = benchmark_parser(__doc__)
    parser.add_argument("--small", type=int, default=256, help="the stack of the small thread, KiB (default 256)")
    arguments = parser.parse_args()
    print(f"{'language':<12} {'deepest read':>12} {'stack for it':>13} {f'deepest on {arguments.small} KiB':>18}")
    for language in LANGUAGES:
        depth = deepest(language, AMPLE, 1024)
        small = deepest(language, arguments.small, depth + 1)
        print(f"{language:<12} {depth:>12} {smallest_stack(language, depth):>9} KiB {small:>18}", flush=True)


if __name__ == "__main__":
    main()
