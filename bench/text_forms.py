"""Times the kr stand-in's readers and the printers of their text forms: the
reference sketches, the reference module program and its modules, and a few
thousand generated sketch, module and classifier texts (bare names, and in
one module text of ten a quoted one), each parsed into a fresh repository and printed back.

Columns: language, texts, best wall seconds of --rounds for parsing them all
and for printing them all.

With --against PYTHON [PYTHONPATH], runs itself under the interpreter of this
tree and under the given one, alternately, --repeat times, and prints the
ratio of this tree's best time to the other's (below 1: this tree is
faster). Run from the project's root after `bash scripts/test.sh`:
    PYTHONPATH=build/package/tests .venv/bin/python bench/text_forms.py [--rounds R]
    PYTHONPATH=build/package/tests .venv/bin/python bench/text_forms.py --against ../base/.venv/bin/python ../base/build/package/tests
where ../base is another checkout beside this one (of the commit to compare with), built the
same way; its paths are read from the project's root, as the command runs.
"""

import argparse
import json
import pathlib
import time

from alternate_builds import best_of_alternations
from command_line import benchmark_parser, whole_number

PDDL = pathlib.Path(__file__).resolve().parents[1] / "tests" / "python" / "pddl"

# Each reference sketch with the fixture task whose domain it reads in.
SKETCHES = {"gripper": ("gripper", "p1.pddl"), "blocks3ops": ("blocks3ops", "p3.pddl"), "spanner": ("spanner", "p1.pddl"), "delivery": ("delivery", "p1.pddl")}


def measure(rounds, count):
    import duvur
    from vurevoz._vurevoz import kr

    def task(domain, problem):
        planning_domain = duvur.PlanningDomain.from_file(str(PDDL / domain / "domain.pddl"))
        return duvur.LiftedPlanningTask.from_file(planning_domain, str(PDDL / domain / problem)).domain

    sketch_domain = task("gripper", "p1.pddl")
    module_domain = task("blocks4ops", "p3.pddl")

    def sketch_repository(domain):
        return kr.ps.base.RepositoryFactory().create(kr.dl.base.semantics.ConstructorRepositoryFactory().create(domain))

    def module_repository(domain):
        return kr.ps.ext.RepositoryFactory().create(kr.dl.ext.ConstructorRepositoryFactory().create(domain))

    def classifier_repository(domain):
        return kr.uns.RepositoryFactory().create(kr.dl.uns.ConstructorRepositoryFactory().create(domain))

    factory = kr.ps.base.dl.SketchFactory
    reference_sketches = [(task(*fixture), getattr(factory, f"create_{name}_ferolt_et_al_aaai2021_description")()) for name, fixture in SKETCHES.items()]
    modules = kr.ps.ext.dl.ModuleFactory
    program_text = modules.create_vashe_et_al_icaps2024_program_description()
    module_texts = list(modules.create_vashe_et_al_icaps2024_descriptions())

    def name(i):
        """A name of the module texts: one in ten is quoted."""
        return f'"n {i}"' if i % 10 == 0 else f"n{i}"

    def symbol(i):
        return f"n{i}"

    generated_sketches = [
        f'(:sketch (:features (:boolean (:symbol {symbol(i)}) (:expression (b_nonempty (r_atomic_state "carry")))) (:numerical (:symbol m{i}) (:expression (n_count (c_atomic_state "free")))))'
        f" (:rules (:rule (:symbol r{i}) (:expression (:conditions (positive {symbol(i)}) (greater_zero m{i})) (:effects (negative {symbol(i)}) (decreases m{i}))))))"
        for i in range(count)
    ]
    generated_modules = [
        f"(:module (:symbol {name(i)}) (:arguments (:concept x{i})) (:registers (:concept r)) (:entry s0) (:memory s0 {name(i)})"
        f' (:features (:concept (:symbol cx) (:expression (c_argument x{i}))) (:boolean (:symbol b) (:expression (b_nonempty (c_atomic_state "holding")))))'
        f" (:rules (:rule (:symbol g{i}) (:expression (:source-memory s0) (:target-memory {name(i)}) (:load (:conditions (positive b)) (:concept cx) (:register (:concept r)))"
        f' (:do (:conditions) (:action "pick-up") (:arguments cx) (:effects (negative b)))))))'
        for i in range(count)
    ]
    generated_classifiers = [
        f'(:classifier (:symbol {symbol(i)}) (:features (:boolean (:symbol p{i}) (:expression (b_nonempty (r_atomic_state "carry")))) (:boolean (:symbol {symbol(i)}) (:expression (b_nonempty (c_atomic_state "free")))))'
        f" (:expression (or (and p{i} (not {symbol(i)})) (and {symbol(i)}))))"
        for i in range(count)
    ]

    languages = [
        (
            "reference sketches",
            [(text, lambda t, r, d=domain: kr.ps.base.dl.parse_sketch(t, d, r), lambda d=domain: sketch_repository(d)) for domain, text in reference_sketches],
        ),
        (
            "reference modules",
            [(text, lambda t, r: kr.ps.ext.dl.parse_module(t, module_domain, r), lambda: module_repository(module_domain)) for text in module_texts]
            + [(program_text, lambda t, r: kr.ps.ext.dl.parse_module_program(t, module_domain, r), lambda: module_repository(module_domain))],
        ),
        ("generated sketches", [(text, lambda t, r: kr.ps.base.dl.parse_sketch(t, sketch_domain, r), None) for text in generated_sketches]),
        ("generated modules", [(text, lambda t, r: kr.ps.ext.dl.parse_module(t, module_domain, r), None) for text in generated_modules]),
        ("generated classifiers", [(text, lambda t, r: kr.uns.dl.parse_classifier(t, sketch_domain, r), None) for text in generated_classifiers]),
    ]
    shared = {
        "generated sketches": lambda: sketch_repository(sketch_domain),
        "generated modules": lambda: module_repository(module_domain),
        "generated classifiers": lambda: classifier_repository(sketch_domain),
    }
    results = {}
    for label, entries in languages:
        best_parse = best_print = float("inf")
        # The reference texts are few: each round reads them many times over.
        repeat = 200 if label.startswith("reference") else 1
        for _ in range(rounds):
            repositories = [shared[label]() if fresh is None else fresh() for _, _, fresh in entries] if label.startswith("reference") else None
            repository = shared[label]() if repositories is None else None
            start = time.perf_counter()
            for _ in range(repeat):
                parsed = [parse(text, repository if repositories is None else repositories[i]) for i, (text, parse, _) in enumerate(entries)]
            best_parse = min(best_parse, time.perf_counter() - start)
            start = time.perf_counter()
            for _ in range(repeat):
                for record in parsed:
                    str(record)
            best_print = min(best_print, time.perf_counter() - start)
        results[label] = (len(entries) * repeat, best_parse, best_print)
    return results


def main():
    parser = benchmark_parser(__doc__)
    parser.add_argument("--rounds", type=whole_number(1), default=5)
    parser.add_argument("--count", type=whole_number(1), default=2000)
    parser.add_argument("--json", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("--against", nargs="+", metavar=("PYTHON", "PYTHONPATH"))
    parser.add_argument("--repeat", type=whole_number(1), default=3)
    arguments = parser.parse_args()
    if arguments.json:
        print(json.dumps(measure(arguments.rounds, arguments.count)))
        return
    if not arguments.against:
        for label, (texts, parse, printed) in measure(arguments.rounds, arguments.count).items():
            print(f"{label:24} {texts:6d} texts  parse {parse:8.4f} s  print {printed:8.4f} s")
        return
    options = ["--rounds", str(arguments.rounds), "--count", str(arguments.count)]
    rows = best_of_alternations(__file__, options, arguments.against, arguments.repeat)
    for label, ((texts, parse, printed), (_, other_parse, other_printed)) in rows.items():
        print(
            f"{label:24} {texts:6d} texts  parse {parse:8.4f} s / {other_parse:8.4f} s = {parse / other_parse:5.3f}"
            f"  print {printed:8.4f} s / {other_printed:8.4f} s = {printed / other_printed:5.3f}"
        )


if __name__ == "__main__":
    main()
