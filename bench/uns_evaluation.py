"""Evaluations per second of description-logic constructors over whole state spaces.

Generates the full ground state space of a blocks-world task (and, with --samples FOLDER, of
the first task of every competition domain folder in FOLDER, cut at --max-states states; see
competition_samples.py) with the datasets library, then makes one evaluation context per
state and evaluates on every state

  (a) about twenty constructors that the Base and Uns families share (atomic concepts and
      roles, value and number restrictions, closures, counts, distances, non-emptiness),
      once as Uns constructors through `kr.dl.uns.semantics` and once, parsed from the same
      texts, as Base constructors through `kr.dl.base.semantics` (plain `evaluate`, no
      caches), printing both rates and the Uns/Base time ratio;
  (b) a classifier-sized set of Uns booleans: comparisons, constants, connectives and
      saturating arithmetic over counts and distances.

Constructors are written from the domain's own predicates (the first unary and binary ones it
declares), so that any task serves. Texts are read into constructors by the test extensions
`_base_probe` and `_uns_probe`, which `scripts/test.sh` builds beside the tests. Run from the
repository root after it:

    PYTHONPATH=build/package/tests .venv/bin/python bench/uns_evaluation.py [--blocks 7] [--repeat 3] [--samples FOLDER]
"""

import itertools
import pathlib
import re
import time

import competition_samples
import duvur
from command_line import benchmark_parser, import_test_extensions, whole_number
from generated_tasks import blocks_problem
from vurevoz._vurevoz import datasets, kr

ROOT = pathlib.Path(__file__).resolve().parent.parent
BLOCKS_DOMAIN = ROOT / "tests" / "python" / "pddl" / "blocks4ops" / "domain.pddl"
S, US = kr.dl.base.semantics, kr.dl.uns.semantics


def state_space(lifted, max_states):
    """The ground search task and every state of the state space of the lifted task `lifted` (at
    most `max_states`)."""
    task = duvur.GroundSearchTask(duvur.ground(lifted))
    context = datasets.GroundTaskSearchContext(task, duvur.ExecutionContext())
    options = datasets.StateGraphGenerationOptions()
    options.max_num_states = max_states
    graph = datasets.generate_ground_state_graph(context, options).get_forward_graph()
    return task, [graph.get_vertex_property(v).state for v in range(graph.get_num_vertices())]


def predicates(domain_file):
    """{arity: [names]} of the predicates that the domain file declares, in order."""
    text = re.sub(r";[^\n]*", "", pathlib.Path(domain_file).read_text()).lower()
    start = text.index("(:predicates")
    depth, end = 0, start
    for end in range(start, len(text)):
        depth += {"(": 1, ")": -1}.get(text[end], 0)
        if depth == 0:
            break
    by_arity = {}
    for declaration in re.findall(r"\(([^()]*)\)", text[start + len("(:predicates") : end]):
        name, *rest = declaration.split()
        by_arity.setdefault(sum(1 for token in rest if token.startswith("?")), []).append(name)
    return by_arity


def shared_constructors(domain_file):
    """About twenty texts that both families read, over the domain's own predicates."""
    by_arity = predicates(domain_file)
    unary, binary = by_arity.get(1, []), by_arity.get(2, [])
    concept = f'(c_atomic_state "{unary[0]}")' if unary else "(c_top)"
    other = f'(c_atomic_state "{unary[1]}")' if len(unary) > 1 else "(c_bot)"
    role = f'(r_atomic_state "{binary[0]}")' if binary else "(r_universal)"
    goal_role = f'(r_atomic_goal "{binary[0]}" true)' if binary else "(r_universal)"
    goal_concept = f'(c_atomic_goal "{unary[0]}" true)' if unary else "(c_top)"
    return [
        concept,
        f'(c_atomic_state "{unary[0]}" false)' if unary else "(c_bot)",
        goal_concept,
        role,
        goal_role,
        f"(c_and {concept} (c_not {other}))",
        f"(c_all {role} {concept})",
        f"(c_some {role} {other})",
        f"(c_at_least 1 {role})",
        f"(c_exactly 1 {role} {concept})",
        f"(c_subset {role} {goal_role})",
        f"(r_transitive_closure {role})",
        f"(r_reflexive_transitive_closure {goal_role})",
        f"(r_composition {role} (r_inverse {role}))",
        f"(r_restriction {role} {concept})",
        f"(n_count {role})",
        f"(n_count (r_transitive_closure {role}))",
        f"(n_distance {concept} {role} {other})",
        f"(n_distance {concept} (r_inverse {goal_role}) {goal_concept})",
        f"(b_nonempty (r_and {role} {goal_role}))",
        f"(b_nonempty (c_and {concept} {goal_concept}))",
    ]


def classifier_booleans(domain_file):
    """A classifier-sized set of Uns booleans over counts and distances."""
    texts = shared_constructors(domain_file)
    concepts = [t for t in texts if t.startswith("(c_")]
    roles = [t for t in texts if t.startswith("(r_")]
    counts = [f"(n_count {c})" for c in concepts[:4]] + [f"(n_count {r})" for r in roles[:3]]
    distances = [f"(n_distance {a} {roles[0]} {b})" for a, b in itertools.islice(itertools.permutations(concepts[:3], 2), 3)]
    numbers = counts + distances
    booleans = []
    for i, (lhs, rhs) in enumerate(itertools.islice(itertools.combinations(numbers, 2), 24)):
        comparison = ["n_lt", "n_le", "n_eq", "n_neq", "n_gt", "n_ge"][i % 6]
        arithmetic = ["n_add", "n_sub", "n_mul", "n_div", "n_min", "n_max"][i % 6]
        booleans.append(f"({comparison} ({arithmetic} {lhs} (n_const {i % 3 + 1})) {rhs})")
    for i, (lhs, rhs) in enumerate(zip(booleans[::2], booleans[1::2])):
        booleans.append(f"({['b_and', 'b_or'][i % 2]} {lhs} (b_not {rhs}))")
    booleans += [f"(b_eq (b_nonempty {c}) (b_const true))" for c in concepts[:4]]
    return booleans


def rate(constructors, contexts, repeat):
    """Evaluations per second (best of `repeat` passes over every context)."""
    best = float("inf")
    for _ in range(repeat):
        start = time.perf_counter()
        for context in contexts:
            for constructor in constructors:
                constructor.evaluate(context)
        best = min(best, time.perf_counter() - start)
    return len(constructors) * len(contexts) / best


def measure(name, domain_file, task, states, repeat, parse_base, parse_uns):
    domain = task.get_planning_domain()
    builder = S.Builder()
    denotations = S.DenotationRepositoryFactory().create(domain)
    base_contexts = [S.GroundEvaluationContext(state, builder, denotations) for state in states]
    uns_contexts = [US.GroundEvaluationContext(state, builder, denotations) for state in states]
    base_repository = S.ConstructorRepositoryFactory().create(domain)
    uns_repository = kr.dl.uns.ConstructorRepositoryFactory().create(domain)
    texts = shared_constructors(domain_file)
    base = [parse_base(text, base_repository) for text in texts]
    uns = [parse_uns(text, uns_repository) for text in texts]
    booleans = [parse_uns(text, uns_repository) for text in classifier_booleans(domain_file)]
    # Both families agree on every state before anything is timed.
    for base_context, uns_context in zip(base_contexts, uns_contexts):
        for b, u in zip(base, uns):
            assert str(b.evaluate(base_context)) == str(u.evaluate(uns_context))
    # Alternate the families so that neither profits from going second.
    base_rate = uns_rate = 0.0
    for _ in range(repeat):
        base_rate = max(base_rate, rate(base, base_contexts, 1))
        uns_rate = max(uns_rate, rate(uns, uns_contexts, 1))
    boolean_rate = rate(booleans, uns_contexts, repeat)
    print(
        f"{name:<34}{len(states):>8}{len(texts):>6}{base_rate:>14,.0f}{uns_rate:>14,.0f}{base_rate / uns_rate:>10.2f}{len(booleans):>6}{boolean_rate:>14,.0f}"
    )


def main():
    parser = benchmark_parser(__doc__)
    parser.add_argument("--blocks", type=whole_number(1), default=7, help="blocks of the generated task (7: 65,990 states)")
    parser.add_argument("--repeat", type=whole_number(1), default=3)
    competition_samples.add_option(parser)
    parser.add_argument("--max-states", type=whole_number(1), default=20000)
    arguments = parser.parse_args()
    base_probe, uns_probe = import_test_extensions(parser, "_base_probe", "_uns_probe")
    parsers = base_probe.parse_base, uns_probe.parse_uns
    with_samples = competition_samples.check(parser, arguments.samples)
    print(f"{'task':<34}{'states':>8}{'(a)':>6}{'Base eval/s':>14}{'Uns eval/s':>14}{'Uns/Base':>10}{'(b)':>6}{'(b) eval/s':>14}")
    blocks = duvur.LiftedPlanningTask.from_text(duvur.PlanningDomain.from_file(str(BLOCKS_DOMAIN)), blocks_problem(arguments.blocks))
    task, states = state_space(blocks, 10**7)
    measure(f"blocks4ops-{arguments.blocks}", BLOCKS_DOMAIN, task, states, arguments.repeat, *parsers)
    if with_samples:
        for folder in sorted(p for p in arguments.samples.iterdir() if p.is_dir()):
            problems = sorted(p for p in folder.glob("*.pddl") if not p.name.startswith("domain"))
            domains = sorted(folder.glob("domain*.pddl"))
            try:
                lifted = duvur.LiftedPlanningTask.from_file(duvur.PlanningDomain.from_file(str(domains[0])), str(problems[0]))
                task, states = state_space(lifted, arguments.max_states)
            except Exception as error:  # grounding limits of the planning stand-in
                print(f"{folder.name:<34}skipped: {error}")
                continue
            measure(f"{folder.name}/{problems[0].stem}", domains[0], task, states, arguments.repeat, *parsers)


if __name__ == "__main__":
    main()
