"""Reading time of feature grammars whose non-terminals form one long chain.

`kr.dl.base.parse_grammar` of `(A0 (A1)) (A1 (A2)) ... (An (c_top))`, in text order and reversed,
beside a grammar of as many independent rules `(Ai (c_top))` (every category known at once), which
is the least that reading so many rules costs. Every rule's category is inferred from its
neighbour's, so the chain measures the category inference; the ratio chain/independent shows what
it adds. No extra dependency. Run:
    python bench/grammar_chains.py [--rules 1000 4000 10000] [--repeat 3]
"""

import pathlib
import time

import duvur
from command_line import benchmark_parser, whole_number
from vurevoz._vurevoz import kr

DOMAIN = pathlib.Path(__file__).resolve().parent.parent / "tests" / "python" / "pddl" / "gripper" / "domain.pddl"


def grammars(count):
    """(label, text) of the three grammars of `count` rules."""
    chain = [f"(A{i} (A{i + 1}))" for i in range(count - 1)] + [f"(A{count - 1} (c_top))"]
    return [
        ("independent", "(" + " ".join(f"(A{i} (c_top))" for i in range(count)) + ")"),
        ("chain", "(" + " ".join(chain) + ")"),
        ("chain reversed", "(" + " ".join(reversed(chain)) + ")"),
    ]


def best_time(text, planning_domain, repeat):
    best = float("inf")
    for _ in range(repeat):
        repository = kr.dl.base.grammar.ConstructorRepositoryFactory().create(planning_domain)
        start = time.perf_counter()
        kr.dl.base.parse_grammar(text, planning_domain.get_domain(), repository)
        best = min(best, time.perf_counter() - start)
    return best


def main():
    parser = benchmark_parser(__doc__)
    parser.add_argument("--rules", type=whole_number(1), nargs="+", default=[1000, 4000, 10000])
    parser.add_argument("--repeat", type=whole_number(1), default=3)
    arguments = parser.parse_args()
    planning_domain = duvur.PlanningDomain.from_file(str(DOMAIN))
    print(f"{'rules':>7} {'grammar':<16} {'seconds':>9} {'/independent':>13}")
    for count in arguments.rules:
        baseline = None
        for label, text in grammars(count):
            seconds = best_time(text, planning_domain, arguments.repeat)
            baseline = baseline or seconds
            print(f"{count:>7} {label:<16} {seconds:>9.4f} {seconds / baseline:>13.2f}")


if __name__ == "__main__":
    main()
