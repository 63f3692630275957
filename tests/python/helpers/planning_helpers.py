"""Builds search tasks from the fixture PDDL files and explores their state spaces."""

import collections
import os
from pathlib import Path

import duvur

PDDL = Path(__file__).parents[1] / "pddl"
# The real competition tasks, one per folder (../shared/pddl-samples beside the checkout, or the
# folder that VUREVOZ_PDDL_SAMPLES names); tests of them skip themselves where it is missing.
SAMPLES = Path(os.environ.get("VUREVOZ_PDDL_SAMPLES", Path(__file__).resolve().parents[3].parent / "shared" / "pddl-samples"))

KINDS = {
    "ground": (duvur.GroundSearchTask, duvur.GroundStateRepository, duvur.GroundSuccessorGenerator, duvur.GroundNode),
    "lifted": (duvur.LiftedSearchTask, duvur.LiftedStateRepository, duvur.LiftedSuccessorGenerator, duvur.LiftedNode),
}


TRIPLES = """(define (domain triples) (:requirements :strips :derived-predicates)
  (:predicates (node ?x) (mark ?x) (free) (done ?x) (close ?x ?y))
  (:derived (close ?x ?y) (and (mark ?x) (mark ?y)))
  (:action visit :parameters (?x ?y ?z) :precondition (and (free) (node ?x) (node ?y) (node ?z) (close ?x ?y))
   :effect (and (not (free)) (done ?z) (not (mark ?z)))))"""


def triples(n):
    """A task whose one action has three free parameters and whose one axiom has two, over n
    objects: every binding is reachable, so that grounding makes n^3 actions and n^2 axioms, while
    the state space stays small (n + 1 states: one action applies, and then none)."""
    names = " ".join(f"n{i}" for i in range(n))
    init = " ".join(f"(node n{i}) (mark n{i})" for i in range(n))
    problem = f"(define (problem p) (:domain triples) (:objects {names}) (:init (free) {init}) (:goal (done n0)))"
    return duvur.LiftedPlanningTask.from_text(duvur.PlanningDomain.from_text(TRIPLES), problem)


def load(domain_name, problem_file):
    domain = duvur.PlanningDomain.from_file(str(PDDL / domain_name / "domain.pddl"))
    return duvur.LiftedPlanningTask.from_file(domain, str(PDDL / domain_name / problem_file))


def load_folder(folder):
    """The task of a folder that holds one domain file (its name starting with "domain") and one
    problem file, as the competition samples do."""
    files = sorted(Path(folder).glob("*.pddl"))
    domain_file = next(path for path in files if path.name.startswith("domain"))
    problem_file = next(path for path in files if not path.name.startswith("domain"))
    return duvur.LiftedPlanningTask.from_file(duvur.PlanningDomain.from_file(str(domain_file)), str(problem_file))


class Search:
    """A search task of one kind with its repository and successor generator."""

    def __init__(self, lifted_planning_task, kind):
        make_task, make_repository, make_generator, self.make_node = KINDS[kind]
        planning_task = duvur.ground(lifted_planning_task) if kind == "ground" else lifted_planning_task
        self.task = make_task(planning_task)
        self.repository = make_repository(self.task)
        self.generator = make_generator(self.task, duvur.ExecutionContext())

    def initial(self):
        return self.repository.get_initial_state()

    def successors(self, state):
        """{action text: (successor, cost)}."""
        return {str(n.label): (n.node.state, n.node.metric) for n in self.generator.get_labeled_successor_nodes(self.make_node(state, 0.0))}

    def breadth_first_states(self):
        """Every reachable state, breadth first from the initial state."""
        states = [self.initial()]
        known = set(states)
        for state in states:
            for successor, _ in self.successors(state).values():
                if successor not in known:
                    known.add(successor)
                    states.append(successor)
        return states

    def explore(self):
        """Number of states and the multiset of (action, cost) over all transitions."""
        start = self.initial()
        seen = {start}
        frontier = [start]
        transitions = collections.Counter()
        while frontier:
            state = frontier.pop()
            for labeled in self.generator.get_labeled_successor_nodes(self.make_node(state, 0.0)):
                transitions[(str(labeled.label), labeled.node.metric)] += 1
                if labeled.node.state not in seen:
                    seen.add(labeled.node.state)
                    frontier.append(labeled.node.state)
        assert len(seen) == self.repository.get_state_count()
        return len(seen), transitions
