"""The objects that concept and role denotations hold: a denotation repository made from the
planning domain a task was read from names the objects of the task whose states it serves, and
refuses to name them once it has served the states of several tasks."""

import dl_probes as probe
import duvur
import pytest
from dl_helpers import KINDS_DOMAIN
from evaluation_helpers import S
from redozurarov.serialization import Dictionaries
from vurevoz._vurevoz import serialization

STATES = {
    "ground": lambda lifted: duvur.GroundStateRepository(duvur.GroundSearchTask(duvur.ground(lifted))).get_initial_state(),
    "lifted": lambda lifted: duvur.LiftedStateRepository(duvur.LiftedSearchTask(lifted)).get_initial_state(),
}
SEVERAL_TASKS = (
    r"^The denotation repository has served the states of several tasks, so the objects of its members belong to no one task: "
    r"evaluate each task's states with a denotation repository of its own \(the task context's dl_denotation_repository, "
    r"or DenotationRepositoryFactory\(\)\.create\(task\.domain\)\)\.$"
)


def problem(objects, facts):
    """A problem of the kinds domain, whose constant `home` is object 0."""
    return f"(define (problem p) (:domain kinds) (:objects {objects} - place) (:init {facts} (sunny)) (:goal (finished)))"


class Domain:
    """The kinds domain read once, with a constructor repository and a denotation repository made
    from it (the road of a task read from that domain object)."""

    def __init__(self):
        self.domain = duvur.PlanningDomain.from_text(KINDS_DOMAIN)
        self.constructors = S.ConstructorRepositoryFactory().create(self.domain)
        self.denotations = S.DenotationRepositoryFactory().create(self.domain)

    def task(self, objects, facts):
        return duvur.LiftedPlanningTask.from_text(self.domain, problem(objects, facts))

    def evaluate(self, text, lifted, kind="ground"):
        context = getattr(S, f"{kind.capitalize()}EvaluationContext")(STATES[kind](lifted), S.Builder(), self.denotations)
        return probe.parse_base(text, self.constructors).evaluate(context)


@pytest.mark.parametrize("kind", STATES)
def test_a_repository_of_the_domain_names_the_objects_of_the_states_task(kind):
    domain = Domain()
    task = domain.task("x y", "(cell home) (cell y) (link x y) (link y home)")
    concept = domain.evaluate('(c_atomic_state "cell")', task, kind)
    assert str(concept) == "concept{0, 2}" and [item.get_name() for item in concept] == ["home", "y"]
    role = domain.evaluate('(r_atomic_state "link")', task, kind)
    assert str(role) == repr(role) == "role{(1, 2), (2, 0)}"
    assert [(a.get_name(), b.get_name()) for a, b in role] == [("x", "y"), ("y", "home")]
    # The ground and the lifted form of one task share its layer: one task.
    other_kind = "lifted" if kind == "ground" else "ground"
    assert [item.get_name() for item in domain.evaluate('(c_atomic_state "place")', task, other_kind)] == ["home", "x", "y"]
    assert [item.get_name() for item in concept] == ["home", "y"]


def test_a_repository_that_served_two_tasks_names_only_the_domains_constants():
    domain = Domain()
    first, second = domain.task("x y", "(cell y) (link x y)"), domain.task("u v w", "(cell u) (cell w) (link w home)")
    of_first = domain.evaluate('(c_atomic_state "cell")', first)
    # The second task's states are served and its values are right; its concept {1, 3} is not
    # the first task's {2}.
    assert domain.evaluate('(n_count (c_atomic_state "cell"))', second).get() == 2
    of_second, role = domain.evaluate('(c_atomic_state "cell")', second), domain.evaluate('(r_atomic_state "link")', second)
    assert (str(of_first), str(of_second), str(role)) == ("concept{2}", "concept{1, 3}", "role{(3, 0)}")
    for denotation in (of_first, of_second, role):
        with pytest.raises(ValueError, match=SEVERAL_TASKS):
            list(denotation)
    assert [item.get_name() for item in domain.evaluate('(c_nominal "home")', second)] == ["home"]
    dictionaries = Dictionaries()
    serialization.register_table(dictionaries, S.ConceptDenotation, "denotations", "d")
    serialization.register_table(dictionaries, duvur.formalism.Object, "objects", "o", fields=["name"])
    with pytest.raises(ValueError, match=SEVERAL_TASKS):
        serialization.serialize(dictionaries, of_first)


def test_the_objects_of_a_repository_of_the_domain_are_written_by_name():
    domain = Domain()
    concept = domain.evaluate('(c_atomic_state "cell")', domain.task("x y", "(cell y)"))
    dictionaries = Dictionaries()
    serialization.register_table(dictionaries, S.ConceptDenotation, "denotations", "d")
    serialization.register_table(dictionaries, duvur.formalism.Object, "objects", "o", fields=["name"])
    assert serialization.serialize(dictionaries, concept) == "d0"
    assert serialization.table(dictionaries, duvur.formalism.Object) == [{"name": "y"}]
