"""Evaluates one table of description-logic features on many states through the Base family
(`kr.dl.base.semantics`) and through the Ext family (`kr.dl.ext.semantics`), side by side in one
run, and prints per feature the evaluations per second and nanoseconds per evaluation of both paths
and the Ext/Base ratio. The reference kinds of the Ext family (call arguments and registers) run
through `_ext_probe.ext_evaluate`. The native benchmark beside it compares the engine with a
hand-written loop over the same words.

States: every state of blocks (arm, 6 blocks), a few hundred states of a generated gripper task
with several hundred objects, and a few hundred states of real competition tasks from the
folder that --samples names (competition_samples.py says what it holds; breadth-first generation
with `max_num_states`). The features name only kinds both families share: atomic state and
goal, intersection, negation, existential and value restriction, at-least, inverse, composition,
transitive closure, `n_count`, `n_distance`, `b_nonempty`.

Needs the test extensions `_base_probe` and `_ext_probe` (built by `bash scripts/test.sh`, on
PYTHONPATH as in the tests); it is not a test. Run:
    PYTHONPATH=build/package/tests python bench/ext_evaluation.py [--samples FOLDER] [--repeat R]
The native benchmark beside it (engine against a plain word loop):
    build/package/bench/ext_evaluation_bench
"""

import pathlib
import time

import competition_samples
import duvur
from command_line import benchmark_parser, import_test_extensions, whole_number
from generated_tasks import blocks_problem, gripper_problem
from vurevoz._vurevoz import datasets, kr

FIXTURES = pathlib.Path(__file__).resolve().parent.parent / "tests" / "python" / "pddl"
S, E = kr.dl.base.semantics, kr.dl.ext.semantics

# {C}: a unary predicate, {C2}: another one, {R}: a binary predicate the states hold,
# {G}: a binary predicate of the goal.
FEATURES = [
    ("atomic", '(c_atomic_state "{C}")'),
    ("and-not", '(c_and (c_atomic_state "{C}") (c_not (c_atomic_state "{C2}")))'),
    ("some", '(c_some (r_atomic_state "{R}") (c_atomic_state "{C}"))'),
    ("all", '(c_all (r_atomic_state "{R}") (c_atomic_state "{C}"))'),
    ("at-least-inverse", '(c_at_least 1 (r_inverse (r_atomic_state "{R}")))'),
    ("composition-goal", '(r_composition (r_atomic_state "{R}") (r_inverse (r_atomic_goal "{G}" true)))'),
    ("closure", '(r_transitive_closure (r_atomic_state "{R}"))'),
    ("count-closure", '(n_count (c_some (r_transitive_closure (r_atomic_state "{R}")) (c_atomic_state "{C}")))'),
    ("distance", '(n_distance (c_atomic_state "{C}") (r_atomic_state "{R}") (c_some (r_atomic_goal "{G}" true) (c_top)))'),
    ("nonempty", '(b_nonempty (r_and (r_atomic_state "{R}") (r_atomic_goal "{G}" true)))'),
]
# Reference kinds, evaluated through `_ext_probe.ext_evaluate` with the call argument c0 (the
# denotation of `atomic`) and the role register y holding (0, 1).
REFERENCES = [
    ("argument", "(c_argument c0)"),
    ("argument-and", '(c_and (c_argument c0) (c_atomic_state "{C2}"))'),
    ("register", "(c_some (r_register y) (c_top))"),
]


# (name, domain file, problem file, predicate names, state limit): files inside the samples folder.
COMPETITION_TASKS = [
    ("zenotravel", "zenotravel/domain.pddl", "zenotravel/p01.pddl", dict(C="person", C2="aircraft", R="at", G="at"), 300),
    ("storage", "storage/domain.pddl", "storage/p01.pddl", dict(C="clear", C2="available", R="on", G="in"), 300),
    ("miconic", "miconic-simpleadl/domain.pddl", "miconic-simpleadl/s1-0.pddl", dict(C="boarded", C2="served", R="above", G="destin"), 300),
]


def generated_tasks():
    """(name, domain file, problem text, predicate names, state limit or None)."""
    yield "blocks-6", FIXTURES / "blocks4ops" / "domain.pddl", blocks_problem(6), dict(C="clear", C2="ontable", R="on", G="on"), None
    yield "gripper-400", FIXTURES / "gripper" / "domain.pddl", gripper_problem(400), dict(C="at-robby", C2="free", R="at", G="at"), 300


def ground_states(domain_file, problem, limit):
    """The ground states of a breadth-first generation (all, or the first `limit`)."""
    domain = duvur.PlanningDomain.from_file(str(domain_file))
    read = duvur.LiftedPlanningTask.from_text if isinstance(problem, str) else duvur.LiftedPlanningTask.from_file
    lifted = read(domain, str(problem))
    task = duvur.GroundSearchTask(duvur.ground(lifted))
    context = datasets.GroundTaskSearchContext(task, duvur.ExecutionContext())
    options = datasets.StateGraphGenerationOptions()
    if limit is not None:
        options.max_num_states = limit
    forward = datasets.generate_ground_state_graph(context, options).get_forward_graph()
    return task, [forward.get_vertex_property(v).state for v in range(forward.get_num_vertices())]


def best_seconds(runs, repeat, minimum=0.05):
    """Seconds per call of each of `runs`: the best of `repeat` rounds in which every run is
    timed in turn (interleaved, so that a slower phase of a shared machine favours none), each
    timing calling it until `minimum` seconds have passed."""
    best = [float("inf")] * len(runs)
    for _ in range(repeat):
        for position, run in enumerate(runs):
            calls, start = 0, time.perf_counter()
            while True:
                run()
                calls += 1
                elapsed = time.perf_counter() - start
                if elapsed >= minimum:
                    break
            best[position] = min(best[position], elapsed / calls)
    return best


def main():
    parser = benchmark_parser(__doc__)
    competition_samples.add_option(parser)
    parser.add_argument("--repeat", type=whole_number(1), default=7)
    arguments = parser.parse_args()
    base_probe, ext_probe = import_test_extensions(parser, "_base_probe", "_ext_probe")
    parse_base, parse_ext, ext_evaluate = base_probe.parse_base, ext_probe.parse_ext, ext_probe.ext_evaluate
    competition = competition_samples.resolved(parser, arguments.samples, COMPETITION_TASKS)

    header = f"{'task':<12} {'feature':<17} {'states':>6} {'base/s':>10} {'ext/s':>10} {'base ns':>9} {'ext ns':>9} {'ext/base':>8}"
    print(header)
    print("-" * len(header))
    for name, domain_file, problem, names, limit in [*generated_tasks(), *competition]:
        task, states = ground_states(domain_file, problem, limit)
        domain = task.get_planning_domain()
        base_repository = S.ConstructorRepositoryFactory().create(domain)
        ext_repository = kr.dl.ext.ConstructorRepositoryFactory().create(domain)
        for declaration, declared in [("ConceptArgument", "c0"), ("RoleRegister", "y")]:
            data = getattr(kr.dl.ext, f"{declaration}Data")()
            data.name = declared
            data.identifier = getattr(kr.dl.ext, f"{declaration}Identifier")(0)
            ext_repository.get_or_create(data)
        builder, denotations = S.Builder(), S.DenotationRepositoryFactory().create(domain)
        base_contexts = [S.GroundEvaluationContext(state, builder, denotations) for state in states]
        ext_contexts = [E.GroundEvaluationContext(state, builder, denotations) for state in states]
        totals = [0.0, 0.0]
        for feature, template in FEATURES:
            text = template.format(**names)
            base, ext = parse_base(text, base_repository), parse_ext(text, ext_repository)
            for base_context, ext_context in zip(base_contexts, ext_contexts):
                assert str(base.evaluate(base_context)) == str(ext.evaluate(ext_context)), (name, feature)
            base_seconds, ext_seconds = best_seconds(
                [lambda: [base.evaluate(context) for context in base_contexts], lambda: [ext.evaluate(context) for context in ext_contexts]], arguments.repeat
            )
            totals[0] += base_seconds
            totals[1] += ext_seconds
            count = len(states)
            print(
                f"{name:<12} {feature:<17} {count:>6} {count / base_seconds:>10.0f} {count / ext_seconds:>10.0f}"
                f" {base_seconds / count * 1e9:>9.0f} {ext_seconds / count * 1e9:>9.0f} {ext_seconds / base_seconds:>8.2f}"
            )
        print(f"{name:<12} {'all shared':<17} {len(states):>6} {'':>10} {'':>10} {'':>9} {'':>9} {totals[1] / totals[0]:>8.2f}")

        atomic = parse_base(FEATURES[0][1].format(**names), base_repository)
        argument_values = [atomic.evaluate(context) for context in base_contexts]
        for feature, template in REFERENCES:
            ext = parse_ext(template.format(**names), ext_repository)
            run = lambda: [
                ext_evaluate(ext, state, builder, denotations, concepts=[value], role_registers=[(0, 1)]) for state, value in zip(states, argument_values)
            ]
            (seconds,) = best_seconds([run], arguments.repeat)
            print(f"{name:<12} {feature:<17} {len(states):>6} {'':>10} {len(states) / seconds:>10.0f} {'':>9} {seconds / len(states) * 1e9:>9.0f} {'':>8}")
        print()


if __name__ == "__main__":
    main()
