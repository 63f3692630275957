"""Times the everyday uses of views of repositories that were never cleared, per call: making
views (the getters that return them), comparing and hashing them, their text, evaluating
constructors and features on a state, classifying a state, and serializing views into a fresh
registry. A view remembers its repository's clear count and every use checks it, so this is what
that check costs where it never refuses.

Columns: use, calls per round, best nanoseconds per call of --rounds.

With --against PYTHON [PYTHONPATH], runs itself under the interpreter of this tree and under the
given one, alternately, --repeat times, and prints the ratio of this tree's best time to the
other's (below 1: this tree is faster). Run from the project's root after `bash scripts/test.sh`:
    PYTHONPATH=build/package/tests .venv/bin/python bench/view_uses.py [--rounds R]
    PYTHONPATH=build/package/tests .venv/bin/python bench/view_uses.py --against ../base/.venv/bin/python ../base/build/package/tests
where ../base is another checkout beside this one (of the commit to compare with), built the
same way; its paths are read from the project's root, as the command runs.
"""

import argparse
import json
import pathlib
import time

from alternate_builds import best_of_alternations
from command_line import benchmark_parser, import_test_extensions, whole_number

PDDL = pathlib.Path(__file__).resolve().parents[1] / "tests" / "python" / "pddl"


def measure(rounds, calls):
    import duvur
    from _base_probe import parse_base
    from redozurarov.serialization import Dictionaries
    from vurevoz._vurevoz import datasets, kr, serialization

    P, X, U, S = kr.ps.base, kr.ps.ext, kr.uns, kr.dl.base.semantics
    planning_domain = duvur.PlanningDomain.from_file(str(PDDL / "gripper" / "domain.pddl"))
    task = duvur.LiftedPlanningTask.from_file(planning_domain, str(PDDL / "gripper" / "p1.pddl"))
    search = datasets.GroundTaskSearchContext(duvur.GroundSearchTask(duvur.ground(task)), duvur.ExecutionContext())
    context = kr.GroundTaskContext(kr.DomainContext(task.domain), search)
    domain_context = context.domain_context
    sketch = P.dl.SketchFactory.create_gripper_ferolt_et_al_aaai2021(task.domain, domain_context.base_repository)
    rules = sketch.get_rules()
    feature = sketch.get_boolean_features()[0]
    constructor = parse_base('(c_some (r_atomic_state "at") (c_atomic_state "at-robby"))', domain_context.base_repository.get_dl_repository())
    classifier = U.dl.parse_classifier(
        '(:classifier (:symbol c) (:features (:boolean (:symbol p) (:expression (b_nonempty (r_atomic_state "carry"))))) (:expression (or (and p))))',
        task.domain,
        domain_context.uns_repository,
    )
    blocks_domain = duvur.PlanningDomain.from_file(str(PDDL / "blocks4ops" / "domain.pddl"))
    blocks_task = duvur.LiftedPlanningTask.from_file(blocks_domain, str(PDDL / "blocks4ops" / "p3.pddl"))
    modules = X.RepositoryFactory().create(kr.dl.ext.ConstructorRepositoryFactory().create(blocks_task.domain))
    module = X.dl.ModuleFactory.create_vashe_et_al_icaps2024_program(blocks_task.domain, modules).get_entry_module()
    state = search.state_repository.get_initial_state()
    state_context = S.GroundEvaluationContext(state, S.Builder(), S.DenotationRepositoryFactory().create(task.domain))
    uns_context = kr.dl.uns.semantics.GroundEvaluationContext(state, S.Builder(), S.DenotationRepositoryFactory().create(task.domain))
    caches = S.DenotationCaches()
    first, second = rules[0], rules[1]
    by_rule = {rule: i for i, rule in enumerate(rules)}

    def serialize_rules():
        dictionaries = Dictionaries()
        serialization.register_table(dictionaries, P.Rule, "rules", "r", fields=["symbol"])
        for _ in range(calls // len(rules)):
            for rule in rules:
                serialization.serialize(dictionaries, rule)

    uses = {
        "get_rules (list of views)": lambda: sketch.get_rules(),
        "get_expression (view getter)": lambda: feature.get_expression(),
        "get_memory_transitions (lists)": lambda: module.get_memory_transitions(),
        "view == view": lambda: first == second,
        "view < view": lambda: first < second,
        "hash(view)": lambda: hash(first),
        "dict lookup by view": lambda: by_rule[second],
        "get_index": lambda: first.get_index(),
        "str(rule)": lambda: str(first),
        "evaluate constructor": lambda: constructor.evaluate(state_context),
        "evaluate constructor, cached": lambda: constructor.evaluate(state_context, caches),
        "evaluate feature": lambda: feature.evaluate(state_context),
        "classify": lambda: U.classify(classifier, uns_context),
    }
    results = {}
    for label, use in uses.items():
        best = float("inf")
        for _ in range(rounds):
            start = time.perf_counter()
            for _ in range(calls):
                use()
            best = min(best, time.perf_counter() - start)
        results[label] = (calls, best / calls * 1e9)
    best = float("inf")
    for _ in range(rounds):
        start = time.perf_counter()
        serialize_rules()
        best = min(best, time.perf_counter() - start)
    serialized = calls // len(rules) * len(rules)
    results["serialize rule (fresh registry)"] = (serialized, best / serialized * 1e9)
    return results


def main():
    parser = benchmark_parser(__doc__)
    parser.add_argument("--rounds", type=whole_number(1), default=5)
    parser.add_argument("--calls", type=whole_number(1), default=20000)
    parser.add_argument("--json", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("--against", nargs="+", metavar=("PYTHON", "PYTHONPATH"))
    parser.add_argument("--repeat", type=whole_number(1), default=3)
    arguments = parser.parse_args()
    if arguments.json:
        print(json.dumps(measure(arguments.rounds, arguments.calls)))
        return
    # This tree's run needs them; the other build's runs find their own on its PYTHONPATH.
    import_test_extensions(parser, "_base_probe")
    if not arguments.against:
        for label, (calls, nanoseconds) in measure(arguments.rounds, arguments.calls).items():
            print(f"{label:34} {calls:7d} calls  {nanoseconds:9.1f} ns")
        return
    options = ["--rounds", str(arguments.rounds), "--calls", str(arguments.calls)]
    for label, ((calls, mine), (_, theirs)) in best_of_alternations(__file__, options, arguments.against, arguments.repeat).items():
        print(f"{label:34} {calls:7d} calls  {mine:9.1f} ns / {theirs:9.1f} ns = {mine / theirs:5.3f}")


if __name__ == "__main__":
    main()
