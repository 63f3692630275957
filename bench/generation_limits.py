"""How late state-space generation (`datasets.generate_ground_state_graph_result` and the lifted
one) and feature generation (`kr.dl.base.cnf_grammar.generate_lifted`) return after their
`max_time`, on gripper tasks whose states have thousands of successors and whose features are
evaluated on states of thousands of objects: in gripper with B balls a state with both grippers
free has 2B + 2 successors, and one evaluation of a feature there can take milliseconds. Prints,
per row, the seconds between `max_time` and the call's return, with what the call made by then.
Each row runs in a process of its own; the latest of R rounds counts.

No extra dependency. Run:
    python bench/generation_limits.py [--rounds R]
"""

import argparse
import json
import pathlib
import sys
import time
from datetime import timedelta

from child_processes import run
from command_line import benchmark_parser, whole_number
from generated_tasks import gripper_problem

DOMAIN = pathlib.Path(__file__).resolve().parent.parent / "tests" / "python" / "pddl" / "gripper" / "domain.pddl"

# (what, kind, balls, states for feature generation, max_time in seconds)
ROWS = [
    ("state space", "ground", 4000, None, 0.5),
    ("state space", "lifted", 4000, None, 0.5),
    ("state space", "ground", 20000, None, 0.5),
    ("state space", "lifted", 20000, None, 0.5),
    ("features", "lifted", 1000, 2000, 2.0),
    ("features", "lifted", 4000, 2000, 0.5),
    ("features", "lifted", 4000, 4000, 0.5),
]


def measure(what, kind, balls, num_states, max_time):
    """One row in this process: the seconds late and what the call made."""
    import duvur
    from vurevoz._vurevoz import datasets, kr

    domain = duvur.PlanningDomain.from_file(str(DOMAIN))
    lifted = duvur.LiftedPlanningTask.from_text(domain, gripper_problem(balls))
    if kind == "ground":
        context = datasets.GroundTaskSearchContext(duvur.GroundSearchTask(duvur.ground(lifted)), duvur.ExecutionContext())
    else:
        context = datasets.LiftedTaskSearchContext(duvur.LiftedSearchTask(lifted), duvur.ExecutionContext())
    generate_graph = getattr(datasets, f"generate_{kind}_state_graph_result")
    options = datasets.StateGraphGenerationOptions()
    if what == "state space":
        options.max_time = timedelta(seconds=max_time)
        start = time.perf_counter()
        result = generate_graph(context, options)
        late = time.perf_counter() - start - max_time
        forward = result.graph.get_forward_graph()
        return {"late": late, "made": f"{result.status.name}, {forward.get_num_vertices()} states, {forward.get_num_edges()} edges"}
    options.max_num_states = num_states
    forward = generate_graph(context, options).graph.get_forward_graph()
    states = [forward.get_vertex_property(v).state for v in range(forward.get_num_vertices())]
    G, N, S = kr.dl.base.grammar, kr.dl.base.cnf_grammar, kr.dl.base.semantics
    grammar = G.GrammarFactory.create(G.GrammarSpecification.FEROLT_ET_AL_AAAI2021, domain.get_domain(), G.ConstructorRepositoryFactory().create(domain))
    normal_form = N.translate(grammar, N.ConstructorRepositoryFactory().create(domain))
    generate_options = N.GenerateOptions()
    generate_options.max_syntactic_complexity = 8
    generate_options.max_time = timedelta(seconds=max_time)
    output, denotations = S.ConstructorRepositoryFactory().create(domain), S.DenotationRepositoryFactory().create(domain)
    start = time.perf_counter()
    results = getattr(N, f"generate_{kind}")(normal_form, states, output, denotations, generate_options)
    late = time.perf_counter() - start - max_time
    statistics = results.statistics
    return {"late": late, "made": f"{results.status.name}, {statistics.num_generated} candidates, {statistics.num_kept} kept"}


def main():
    parser = benchmark_parser(__doc__)
    parser.add_argument("--rounds", type=whole_number(1), default=3, help="rounds per row; the latest counts (default 3)")
    parser.add_argument("--row", type=whole_number(0, len(ROWS) - 1), help=argparse.SUPPRESS)
    arguments = parser.parse_args()
    if arguments.row is not None:
        print(json.dumps(measure(*ROWS[arguments.row])))
        return
    print(f"{'generation':12s} {'kind':7s} {'balls':>6s} {'states':>7s} {'max_time':>9s} {'late (s)':>9s}  made")
    for number, (what, kind, balls, num_states, max_time) in enumerate(ROWS):
        reports = []
        for _ in range(arguments.rounds):
            child = run([sys.executable, __file__, "--row", str(number)], check=True)
            reports.append(json.loads(child.stdout))
        worst = max(reports, key=lambda report: report["late"])
        print(f"{what:12s} {kind:7s} {balls:6d} {num_states or '':>7} {max_time:9.2f} {worst['late']:9.3f}  {worst['made']}")


if __name__ == "__main__":
    main()
