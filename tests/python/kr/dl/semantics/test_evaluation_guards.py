"""What evaluation refuses to read: states of tasks made for another planning domain or another
task than the constructor or the denotation repository, cache entries made before their repository's
`clear`, and constructor records nested past the reader's cap."""

import dl_probes as probe
import duvur
import pytest
from dl_helpers import KINDS_DOMAIN
from evaluation_helpers import E, Evaluation, S
from redozurarov.serialization import Dictionaries
from uns_evaluation_helpers import US, UnsEvaluation
from vurevoz._vurevoz import kr, serialization

# The reader's road and the constructor classes of each family.
FAMILIES = {
    "base": (S.ConstructorRepositoryFactory, probe.parse_base, S),
    "ext": (kr.dl.ext.ConstructorRepositoryFactory, probe.parse_ext, E),
    "uns": (kr.dl.uns.ConstructorRepositoryFactory, probe.parse_uns, US),
}
STATES = {
    "ground": lambda lifted: duvur.GroundStateRepository(duvur.GroundSearchTask(duvur.ground(lifted))).get_initial_state(),
    "lifted": lambda lifted: duvur.LiftedStateRepository(duvur.LiftedSearchTask(lifted)).get_initial_state(),
}
# Every road into evaluation: each family, ground and lifted, plain and (Base only) cached.
ROADS = [(family, kind, False) for family in FAMILIES for kind in STATES] + [("base", kind, True) for kind in STATES]
ROAD_IDS = [f"{family}-{kind}-{'cached' if cached else 'plain'}" for family, kind, cached in ROADS]

WEATHER_DOMAIN = """
(define (domain weather)
  (:requirements :strips :typing)
  (:types place)
  (:predicates (wet ?p - place) (dry ?p - place))
  (:action dry :parameters (?p - place) :precondition (wet ?p) :effect (and (dry ?p) (not (wet ?p)))))
"""
WEATHER_PROBLEM = "(define (problem w) (:domain weather) (:objects p q - place) (:init (wet p) (wet q)) (:goal (dry p)))"


def kinds_problem(objects, cells):
    return f"""(define (problem p) (:domain kinds) (:objects {objects} - place)
      (:init {" ".join(f"(cell {o})" for o in cells)} (sunny)) (:goal (finished)))"""


def evaluate(constructor, family, kind, cached, lifted, caches=None):
    """`constructor` evaluated on the initial state of `lifted` through a new context (and the
    cached road with `caches`, new ones unless given); the result and the context's denotation
    repository."""
    semantics = FAMILIES[family][2]
    state = STATES[kind](lifted)
    denotations = S.DenotationRepositoryFactory().create(lifted.domain)
    context = getattr(semantics, f"{kind.capitalize()}EvaluationContext")(state, S.Builder(), denotations)
    result = constructor.evaluate(context, caches or S.DenotationCaches()) if cached else constructor.evaluate(context)
    return result, denotations


CONSTRUCTORS_OF_ANOTHER_DOMAIN = (
    "The state's task was made for another PlanningDomain object than the constructor repository's: make both from one PlanningDomain."
)
CONSTRUCTORS_OF_ANOTHER_TASK = (
    "The constructor repository serves the states of another task read from the same PlanningDomain as the state's task: "
    "make it from that PlanningDomain, or from the domain of the state's task."
)


@pytest.mark.parametrize(("family", "kind", "cached"), ROADS, ids=ROAD_IDS)
def test_a_state_of_a_task_over_another_layer_is_refused(family, kind, cached):
    make_factory, parse, _ = FAMILIES[family]
    domain = duvur.PlanningDomain.from_text(KINDS_DOMAIN)
    task_1 = duvur.LiftedPlanningTask.from_text(domain, kinds_problem("x y", ["y"]))
    task_2 = duvur.LiftedPlanningTask.from_text(domain, kinds_problem("u v w", ["u", "w"]))
    weather = duvur.LiftedPlanningTask.from_text(duvur.PlanningDomain.from_text(WEATHER_DOMAIN), WEATHER_PROBLEM)
    cell = parse('(c_atomic_state "cell")', make_factory().create(domain))
    y = parse('(c_nominal "y")', make_factory().create(task_1.domain))
    caches = S.DenotationCaches()
    # A state of another domain (whose "wet" would be read as "cell"), a state of another task of
    # the repository's task's domain (whose object 2 would be read as "y").
    for constructor, lifted, message in [(cell, weather, CONSTRUCTORS_OF_ANOTHER_DOMAIN), (y, task_2, CONSTRUCTORS_OF_ANOTHER_TASK)]:
        with pytest.raises(ValueError) as refusal:
            evaluate(constructor, family, kind, cached, lifted, caches)
        assert str(refusal.value) == message
    # A task of the domain the repository was made for, and the task itself: nothing was read,
    # interned or claimed before (the caches take the four objects of task 2, then are cleared).
    result, _ = evaluate(cell, family, kind, cached, task_2, caches)
    assert str(result) == "concept{1, 3}" and result.get_index().value() == 0
    caches.clear()
    assert str(evaluate(y, family, kind, cached, task_1, caches)[0]) == "concept{2}"


DENOTATIONS_OF_ANOTHER_DOMAIN = (
    "The state's task was made for another PlanningDomain object than the denotation repository's: make both from one PlanningDomain."
)
DENOTATIONS_OF_ANOTHER_TASK = (
    "The denotation repository serves the states of another task read from the same PlanningDomain as the state's task: "
    "evaluate with the state's task context's dl_denotation_repository, or with DenotationRepositoryFactory().create(domain) of that PlanningDomain."
)


@pytest.mark.parametrize("family", FAMILIES)
@pytest.mark.parametrize("kind", STATES)
def test_a_denotation_repository_of_another_layer_is_refused_when_the_context_is_made(family, kind):
    domain = duvur.PlanningDomain.from_text(KINDS_DOMAIN)
    task_1 = duvur.LiftedPlanningTask.from_text(domain, kinds_problem("x y", ["y"]))
    task_2 = duvur.LiftedPlanningTask.from_text(domain, kinds_problem("u v w", ["u", "w"]))
    weather = duvur.LiftedPlanningTask.from_text(duvur.PlanningDomain.from_text(WEATHER_DOMAIN), WEATHER_PROBLEM)
    make_context = getattr(FAMILIES[family][2], f"{kind.capitalize()}EvaluationContext")
    transition_context = getattr(kr.ps.base.dl, f"{kind.capitalize()}EvaluationContext")
    state = STATES[kind](task_1)
    # Another domain, and another task of the state's domain: their objects would be written as
    # the denotations' objects.
    for planning_domain, message in ((weather.domain, DENOTATIONS_OF_ANOTHER_DOMAIN), (task_2.domain, DENOTATIONS_OF_ANOTHER_TASK)):
        denotations = S.DenotationRepositoryFactory().create(planning_domain)
        with pytest.raises(ValueError) as refusal:
            make_context(state, S.Builder(), denotations)
        assert str(refusal.value) == message
        if family == "base":
            for source, target in [(state, STATES[kind](task_1)), (STATES[kind](task_1), state)]:
                with pytest.raises(ValueError) as refusal:
                    transition_context(source, target, S.Builder(), denotations)
                assert str(refusal.value) == message
    # The domain the state's task is over, and that task's own layer.
    for planning_domain in (domain, task_1.domain):
        make_context(state, S.Builder(), S.DenotationRepositoryFactory().create(planning_domain))
        transition_context(state, state, S.Builder(), S.DenotationRepositoryFactory().create(planning_domain))


def test_the_denotations_of_a_context_name_the_objects_of_the_states_task():
    task = duvur.LiftedPlanningTask.from_text(duvur.PlanningDomain.from_text(KINDS_DOMAIN), kinds_problem("x y", ["y"]))
    context = S.GroundEvaluationContext(STATES["ground"](task), S.Builder(), S.DenotationRepositoryFactory().create(task.domain))
    result = probe.parse_base('(c_atomic_state "cell")', S.ConstructorRepositoryFactory().create(task.domain)).evaluate(context)
    dictionaries = Dictionaries()
    serialization.register_table(dictionaries, S.ConceptDenotation, "denotations", "d")
    serialization.register_table(dictionaries, duvur.formalism.Object, "objects", "o", fields=["name"])
    assert serialization.serialize(dictionaries, result) == "d0"
    assert serialization.table(dictionaries, duvur.formalism.Object) == [{"name": "y"}]


@pytest.mark.parametrize("kind", STATES)
@pytest.mark.parametrize(
    ("old", "new", "expected"),
    [
        ("(c_bot)", "(c_top)", "concept{0, 1, 2, 3}"),
        ("(r_universal)", '(r_atomic_state "on")', "role{(0, 1), (1, 2), (2, 3)}"),
        ("(b_nonempty (c_bot))", "(b_nonempty (c_top))", "true"),
        ("(n_count (c_bot))", "(n_count (c_top))", "4"),
    ],
)
def test_entries_made_before_a_clear_never_answer_after_it(kind, old, new, expected):
    evaluation = Evaluation("chain.pddl", kind)
    caches = S.DenotationCaches()
    old_view = evaluation.parse(old)
    old_view.evaluate(evaluation.context, caches)
    evaluation.constructors.clear()
    new_view = evaluation.parse(new)
    assert new_view.get_index() == old_view.get_index()
    assert str(new_view.evaluate(evaluation.context, caches)) == str(new_view.evaluate(evaluation.context)) == expected


def test_a_clear_drops_only_the_entries_of_its_repository():
    before = Evaluation("chain.pddl")
    after = before.successor("(pick a b)")
    caches = S.DenotationCaches()
    kept, dropped = before.parse('(c_atomic_state "clear")'), after.parse('(c_atomic_state "clear")')
    kept.evaluate(before.context, caches)
    dropped.evaluate(before.context, caches)
    after.constructors.clear()
    # The entry of the repository that was not cleared still answers for the first state.
    assert str(kept.evaluate(after.context, caches)) == "concept{0}"
    assert str(after.parse('(c_atomic_state "clear")').evaluate(after.context, caches)) == "concept{1}"


def deep_setting(family):
    """An evaluation of the chain's initial state in `family` and the ConceptNegationData class."""
    evaluation = UnsEvaluation("evaluation", "chain.pddl") if family == "uns" else Evaluation("chain.pddl", family=family)
    return evaluation, FAMILIES[family][2].ConceptNegationData


@pytest.mark.parametrize("family", FAMILIES)
def test_records_nested_deeper_than_512_are_refused_when_interned(family):
    evaluation, negation_data = deep_setting(family)
    repository, top = evaluation.constructors, evaluation.parse("(c_top)")
    child, error = top, None
    for depth in range(2, 100_001):
        data = negation_data()
        data.arg = child.get_index()
        try:
            negation = probe.intern(repository, data)
        except kr.ParseError as raised:
            error = raised
            break
        child = probe.wrap(negation)
    assert depth == 513 and str(error) == "Nesting deeper than 512 levels." and error.diagnostic.location is None
    # Nothing was interned: the next negation takes the index the refused one would have had.
    shallow = negation_data()
    shallow.arg = evaluation.parse("(c_bot)").get_index()
    assert probe.intern(repository, shallow).get_index().value() == 511
    # The deepest record walks within the stack: 511 negations of top.
    assert child.syntactic_complexity() == 512 and str(child).count("c_not") == 511
    assert str(child.evaluate(evaluation.context)) == "concept{}"
    if family == "base":
        assert str(child.evaluate(evaluation.context, S.DenotationCaches())) == "concept{}"
