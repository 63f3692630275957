"""A short walk through vurevoz on the gripper domain: load PDDL, explore the
state space, annotate it with goal distances, compute graph certificates,
group symmetric states, build a feature grammar, read a policy sketch, test
whether sketches terminate and solve the task under one. It takes no
arguments: any prints the usage line and exits with status 2; --help prints
the usage and this text."""

from pathlib import Path

import duvur
from command_line import given_files
from vurevoz import datasets, graphs, kr

given_files(__doc__, "", (0,))

PDDL = Path(__file__).resolve().parent.parent / "tests" / "python" / "pddl" / "gripper"

# 1. A planning task from PDDL, grounded, with its search components.
domain = duvur.PlanningDomain.from_file(PDDL / "domain.pddl")
lifted_task = duvur.LiftedPlanningTask.from_file(domain, PDDL / "p2.pddl")
search_task = duvur.GroundSearchTask(duvur.ground(lifted_task))
context = datasets.GroundTaskSearchContext(search_task, duvur.ExecutionContext())
print(f"task {lifted_task}")

# 2. The reachable state space as a graph, annotated with goal distances.
state_graph = datasets.generate_ground_state_graph(context)
annotated = datasets.annotate_ground_state_graph(context, state_graph, datasets.StateGraphCostMode.UNIT_COST)
forward = annotated.get_forward_graph()
print(f"state space: {forward.get_num_vertices()} states, {forward.get_num_edges()} transitions")
initial = forward.get_vertex_property(0)
print("initial state:", str(initial).replace("\n", ", "))

# 3. Graph algorithms and certificates over a small graph of Python objects.
builder = graphs.StaticGraphBuilder()
for name in ["a", "b", "c"]:
    builder.add_vertex(name)
for source, target in [(0, 1), (1, 2), (2, 0)]:
    builder.add_directed_edge(source, target, None)
cycle = graphs.StaticGraph(builder)
print("strong components of a 3-cycle:", graphs.strong_components(cycle))
print("colour refinement:", graphs.color_refinement_certificate(cycle))

# 4. States that are the same up to renaming objects become one vertex.
colors = datasets.ColorRepositoryFactory().create(domain)
options = datasets.EquivalenceGraphGenerationOptions()
options.policy_mode = datasets.EquivalencePolicyMode.GI
result = datasets.generate_ground_equivalence_graph([context], options, colors)
classes = result.graph.get_forward_graph().get_num_vertices()
print(f"equivalence classes under graph isomorphism: {classes} (of {forward.get_num_vertices()} states)")

# 5. Feature grammars: the reference grammar of the domain, and a parse error
#    with its location and the constructs around it.
grammars = kr.dl.base.grammar
repository = grammars.ConstructorRepositoryFactory().create(domain)
reference = grammars.GrammarFactory.create(grammars.GrammarSpecification.FEROLT_ET_AL_AAAI2021, domain.get_domain(), repository)
rules = str(reference).splitlines()
print(f"reference grammar: {len(rules) - 2} rules, among them")
for rule in rules[1:4]:
    print(rule)
try:
    kr.dl.base.parse_grammar('((concept (c_and concept (c_atomic_state "nosuch"))))', domain.get_domain(), repository)
except kr.SemanticError as error:
    print(f"{type(error).__name__}: {error.diagnostic!r}")

# 6. Features: the reference grammar in normal form, features generated over
#    every state of the state space (a candidate is kept unless a feature kept
#    before it in its category has the same denotation on every state; constant
#    features such as (n_count (c_top)) are kept too, once per value), and the
#    values of one numerical feature along a shortest path to a goal.
cnf_grammar, semantics = kr.dl.base.cnf_grammar, kr.dl.base.semantics
normal_form = cnf_grammar.translate(reference, cnf_grammar.ConstructorRepositoryFactory().create(domain))
labels = [forward.get_vertex_property(v) for v in range(forward.get_num_vertices())]
options = cnf_grammar.GenerateOptions()
options.max_syntactic_complexity = 4
features = cnf_grammar.generate_ground(
    normal_form,
    [label.state for label in labels],
    semantics.ConstructorRepositoryFactory().create(domain),
    semantics.DenotationRepositoryFactory().create(domain),
    options,
)
statistics = features.statistics
print(
    f"features up to complexity 4: {statistics.num_kept} kept of {statistics.num_generated} candidates "
    f"({len(features.concepts)} concepts, {len(features.roles)} roles, "
    f"{len(features.booleans)} booleans, {len(features.numericals)} numericals)"
)
for feature in features.concepts[-2:] + features.numericals[-2:]:
    print(f"  complexity {feature.syntactic_complexity()}: {feature}")

path, vertex = [], 0
while True:
    path.append(vertex)
    if labels[vertex].is_goal:
        break
    targets = [forward.get_target(e) for e in forward.get_out_edge_indices(vertex)]
    vertex = next(t for t in targets if labels[t].goal_distance == labels[vertex].goal_distance - 1)
builder, denotations = semantics.Builder(), semantics.DenotationRepositoryFactory().create(domain)
contexts = [semantics.GroundEvaluationContext(labels[v].state, builder, denotations) for v in path]
for numerical in features.numericals:
    values = [numerical.evaluate(context).get() for context in contexts]
    if len(set(values)) > 1:
        break
print(f"{numerical} along a shortest path to a goal: {values}")

# 7. Policy sketches: the reference sketch of gripper, read from its
#    description into a policy repository, and a parse error with its location.
policies = kr.ps.base
sketch_repository = policies.RepositoryFactory().create(semantics.ConstructorRepositoryFactory().create(domain))
sketch = policies.dl.SketchFactory.create(policies.dl.SketchSpecification.GRIPPER_FEROLT_ET_AL_AAAI2021, domain, sketch_repository)
print(f"reference sketch with {len(sketch.get_rules())} rules, complexity {sketch.syntactic_complexity()}:")
print(sketch, end="")
try:
    policies.dl.parse_sketch(
        "(:sketch (:features) (:rules (:rule (:symbol r) (:expression (:conditions (positive x)) (:effects)))))", domain, sketch_repository
    )
except kr.SemanticError as error:
    print(f"{type(error).__name__}: {error.diagnostic!r}")

# 8. Sketch search: the gripper task solved under its reference sketch, and
#    the plan read from the proof graph along a shortest path to a goal.
task_context = kr.GroundTaskContext(kr.DomainContext(domain), context)
search_sketch = policies.dl.SketchFactory.create_gripper_ferolt_et_al_aaai2021(domain, task_context.domain_context.base_repository)
results = policies.find_ground_solution(task_context, search_sketch, policies.GroundSketchSearchOptions())
proof = results.graph
print(f"sketch search: {results.status.name}, {proof.get_num_vertices()} proof-graph vertices")
reached = {0: []}
frontier = [0]
while frontier and not any(proof.get_vertex_property(v).is_goal for v in frontier):
    following = []
    for vertex in frontier:
        for edge in proof.get_out_edge_indices(vertex):
            target = proof.get_target(edge)
            if target not in reached:
                reached[target] = reached[vertex] + [str(proof.get_edge_property(edge).transition.action)]
                following.append(target)
    frontier = following
goal_vertex = next(v for v in frontier if proof.get_vertex_property(v).is_goal)
print("plan:", " ".join(reached[goal_vertex]))

# 9. Structural termination: the gripper sketch terminates; a sketch that flips
#    a boolean back and forth does not, and the sieve's counterexample shows a
#    cycle of its rules.
print(f"gripper sketch: {policies.dl.structural_termination(sketch).status.name}")
flip = policies.dl.parse_sketch(
    """(:sketch
    (:features (:boolean (:symbol holding) (:expression (b_nonempty (r_atomic_state "carry")))))
    (:rules
        (:rule (:symbol drop) (:expression (:conditions (positive holding)) (:effects (negative holding))))
        (:rule (:symbol grab) (:expression (:conditions (negative holding)) (:effects (positive holding))))))""",
    domain,
    sketch_repository,
)
flip_result = policies.dl.structural_termination(flip)
counterexample = flip_result.sieve_result.counterexample
cycle = [str(counterexample.get_edge_property(edge).get_symbol()) for edge in counterexample.find_edge_cycle()]
print(f"flip sketch: {flip_result.status.name}, cycle {' -> '.join(cycle)}")
