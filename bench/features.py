"""Generates description-logic features from the reference grammar of a gripper
task (and of real competition tasks, from the folder that --samples names: see
competition_samples.py) over every state of its state space with
`kr.dl.base.cnf_grammar.generate_ground`, and prints candidates per second.
Then it evaluates the kept features on every state, plain (`evaluate(context)`)
and cached (`evaluate(context, denotation_caches)`, one caches object per
state), beside a plain hand-written Python evaluator over sets of object names
(what a user would write without a description-logic library) for the features
whose kinds it knows, and prints evaluations per second and the ratios, in the
same run. The hand-written results are checked against vurevoz's.

No extra dependency. Run:
    python bench/features.py [--samples FOLDER] [--complexity K] [--repeat R]
"""

import pathlib
import re
import time

import competition_samples
import duvur
from command_line import benchmark_parser, whole_number
from vurevoz._vurevoz import datasets, kr

ROOT = pathlib.Path(__file__).resolve().parent.parent
FIXTURES = ROOT / "tests" / "python" / "pddl"

G, N, S = kr.dl.base.grammar, kr.dl.base.cnf_grammar, kr.dl.base.semantics
FEROLT = G.GrammarSpecification.FEROLT_ET_AL_AAAI2021

# (label, domain file, problem file, complexity bound, most states); the competition
# tasks' files are inside the samples folder.
FIXTURE_TASKS = [("gripper p3", FIXTURES / "gripper" / "domain.pddl", FIXTURES / "gripper" / "p3.pddl", 6, 10_000)]
COMPETITION_TASKS = [
    ("zenotravel p01", "zenotravel/domain.pddl", "zenotravel/p01.pddl", 5, 2_000),
    ("miconic s1-0", "miconic-simpleadl/domain.pddl", "miconic-simpleadl/s1-0.pddl", 6, 2_000),
]


def load_states(domain_file, problem_file, max_states):
    domain = duvur.PlanningDomain.from_file(str(domain_file))
    lifted = duvur.LiftedPlanningTask.from_file(domain, str(problem_file))
    context = datasets.GroundTaskSearchContext(duvur.GroundSearchTask(duvur.ground(lifted)), duvur.ExecutionContext())
    options = datasets.StateGraphGenerationOptions()
    options.max_num_states = max_states
    graph = datasets.generate_ground_state_graph(context, options).get_forward_graph()
    return lifted, [graph.get_vertex_property(v).state for v in range(graph.get_num_vertices())]


def generate(lifted, states, complexity):
    domain = lifted.domain
    repository = G.ConstructorRepositoryFactory().create(domain)
    reference = G.GrammarFactory.create(FEROLT, domain.get_domain(), repository)
    grammar = N.translate(reference, N.ConstructorRepositoryFactory().create(domain))
    options = N.GenerateOptions()
    options.max_syntactic_complexity = complexity
    output = S.ConstructorRepositoryFactory().create(domain)
    start = time.perf_counter()
    results = N.generate_ground(grammar, states, output, S.DenotationRepositoryFactory().create(domain), options)
    return results, time.perf_counter() - start


def time_vurevoz(features, states, domain, cached, repeat):
    """Best seconds for every feature on every state, with a fresh builder and denotation repository."""
    best = float("inf")
    for _ in range(repeat):
        builder, repository = S.Builder(), S.DenotationRepositoryFactory().create(domain)
        start = time.perf_counter()
        for state in states:
            context = S.GroundEvaluationContext(state, builder, repository)
            if cached:
                caches = S.DenotationCaches()
                for feature in features:
                    feature.evaluate(context, caches)
            else:
                for feature in features:
                    feature.evaluate(context)
        best = min(best, time.perf_counter() - start)
    return best


# The hand-written evaluator: a feature's text read into nested tuples, a state's atoms as
# {predicate: [argument tuples]}, concepts as sets of names, roles as sets of pairs.

TOKEN = re.compile(r'\(|\)|"[^"]*"|[^\s()]+')


def read(text):
    tokens = TOKEN.findall(text)

    def expression(position):
        if tokens[position] != "(":
            return tokens[position].strip('"'), position + 1
        items, position = [], position + 1
        while tokens[position] != ")":
            item, position = expression(position)
            items.append(item)
        return tuple(items), position + 1

    return expression(0)[0]


def atoms_of(texts):
    atoms = {}
    for text in texts:
        name, *arguments = text.strip("()").split()
        atoms.setdefault(name, []).append(tuple(arguments))
    return atoms


class Hand:
    """Evaluates the kinds a user would write first over the state's fluent and derived atoms and
    the goal's atoms; anything else (another kind, a static predicate) raises KeyError."""

    def __init__(self, objects, goal, predicates):
        self.objects, self.goal, self.predicates = frozenset(objects), goal, predicates

    def concept_atoms(self, atoms, predicate):
        if atoms is not self.goal and predicate not in self.predicates:
            raise KeyError(predicate)
        return {arguments[0] for arguments in atoms.get(predicate, ()) if arguments}

    def role_atoms(self, atoms, predicate):
        if atoms is not self.goal and predicate not in self.predicates:
            raise KeyError(predicate)
        return {arguments[:2] for arguments in atoms.get(predicate, ()) if len(arguments) >= 2}

    def evaluate(self, tree, atoms):
        keyword, *children = tree
        value = lambda index: self.evaluate(children[index], atoms)  # noqa: E731
        if keyword == "c_top":
            return self.objects
        if keyword == "c_bot":
            return frozenset()
        if keyword == "c_atomic_state":
            return self.concept_atoms(atoms, children[0])
        if keyword == "c_atomic_goal" and children[1] == "true":
            return self.concept_atoms(self.goal, children[0])
        if keyword == "c_not":
            return self.objects - value(0)
        if keyword == "c_and":
            return value(0) & value(1)
        if keyword == "c_or":
            return value(0) | value(1)
        if keyword == "c_some":
            role, concept = value(0), value(1)
            return {a for a, b in role if b in concept}
        if keyword == "c_all":
            role, concept = value(0), value(1)
            return {a for a in self.objects if all(b in concept for x, b in role if x == a)}
        if keyword == "r_atomic_state":
            return self.role_atoms(atoms, children[0])
        if keyword == "r_atomic_goal" and children[1] == "true":
            return self.role_atoms(self.goal, children[0])
        if keyword == "r_inverse":
            return {(b, a) for a, b in value(0)}
        if keyword == "b_nonempty":
            return bool(value(0))
        if keyword == "n_count":
            return len(value(0))
        raise KeyError(keyword)


def denotation_value(denotation):
    text = str(denotation)
    if text.startswith("concept{"):
        return frozenset(o.get_name() for o in denotation)
    if text.startswith("role{"):
        return frozenset((a.get_name(), b.get_name()) for a, b in denotation)
    return denotation.get()


def main():
    parser = benchmark_parser(__doc__)
    parser.add_argument("--complexity", type=whole_number(1), help="override every task's complexity bound")
    parser.add_argument("--repeat", type=whole_number(1), default=3)
    competition_samples.add_option(parser)
    arguments = parser.parse_args()
    tasks = FIXTURE_TASKS + competition_samples.resolved(parser, arguments.samples, COMPETITION_TASKS)
    print(
        f"{'task':<16} {'states':>6} {'K':>2} {'cands':>7} {'kept':>6} {'cand/s':>9} "
        f"{'plain ev/s':>11} {'cached ev/s':>11} {'cached/plain':>12} {'hand feats':>10} {'hand ev/s':>10} {'hand/plain':>10}"
    )
    for label, domain_file, problem_file, complexity, max_states in tasks:
        complexity = arguments.complexity or complexity
        lifted, states = load_states(domain_file, problem_file, max_states)
        results, seconds = generate(lifted, states, complexity)
        statistics = results.statistics
        kept = results.concepts + results.roles + results.booleans + results.numericals
        domain = lifted.domain
        plain = time_vurevoz(kept, states, domain, False, arguments.repeat)
        cached = time_vurevoz(kept, states, domain, True, arguments.repeat)
        evaluations = len(kept) * len(states)

        # The hand-written evaluator on the features whose kinds it knows.
        builder, repository = S.Builder(), S.DenotationRepositoryFactory().create(domain)
        top = next(c for c in results.concepts if str(c) == "(c_top)")
        objects = {o.get_name() for o in top.evaluate(S.GroundEvaluationContext(states[0], builder, repository))}
        text = pathlib.Path(problem_file).read_text().lower()
        goal_text = text[text.index(":goal") :]
        state_atoms = [atoms_of(list(s.get_fluent_atoms()) + list(s.get_derived_atoms())) for s in states]
        predicates = set().union(*state_atoms)
        hand = Hand(objects, atoms_of(re.findall(r"\((?!and\b|not\b|or\b|:)[\w-]+(?: [\w-]+)*\)", goal_text)), predicates)
        trees, covered = [], []
        for feature in kept:
            tree = read(str(feature))
            try:
                hand.evaluate(tree, state_atoms[0])
            except KeyError:
                continue
            trees.append(tree)
            covered.append(feature)
        best_hand = float("inf")
        for _ in range(arguments.repeat):
            start = time.perf_counter()
            for atoms in state_atoms:
                for tree in trees:
                    hand.evaluate(tree, atoms)
            best_hand = min(best_hand, time.perf_counter() - start)
        plain_covered = time_vurevoz(covered, states, domain, False, arguments.repeat)
        context = S.GroundEvaluationContext(states[-1], builder, repository)
        mismatches = sum(hand.evaluate(tree, state_atoms[-1]) != denotation_value(f.evaluate(context)) for tree, f in zip(trees, covered))
        hand_evaluations = len(trees) * len(states)
        print(
            f"{label:<16} {len(states):>6} {complexity:>2} {statistics.num_generated:>7} {statistics.num_kept:>6} "
            f"{statistics.num_generated / seconds:>9.0f} {evaluations / plain:>11.0f} {evaluations / cached:>11.0f} "
            f"{plain / cached:>12.2f} {len(trees):>10} {hand_evaluations / best_hand:>10.0f} "
            f"{best_hand / plain_covered:>10.2f}" + (f"  ({mismatches} hand results differ)" if mismatches else "")
        )


if __name__ == "__main__":
    main()
