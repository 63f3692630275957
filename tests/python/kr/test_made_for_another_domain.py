"""Values made over two readings of one domain text meet in a call: each refusal says, with a
ValueError, which value was made for another PlanningDomain object than what it meets, and to make
both from one PlanningDomain. Values made over one task of a reading (from `task.domain`, or a task
context's) that meet another task of that reading are refused as values of another task, with the
value that fits; so are states of another task that a sketch's successor expander meets, with the
expander or state that fits."""

import dl_probes as probe
import duvur
import pytest
from vurevoz._vurevoz import datasets, kr

P = kr.ps.base
S = kr.dl.base.semantics
G = kr.dl.base.grammar
N = kr.dl.base.cnf_grammar
US = kr.dl.uns.semantics

DOMAIN = "(define (domain d) (:predicates (p ?x)) (:action a :parameters (?x) :precondition (p ?x) :effect (not (p ?x))))"
PROBLEM = "(define (problem q) (:domain d) (:objects o) (:init (p o)) (:goal (not (p o))))"
HOLDS = '(b_nonempty (c_atomic_state "p"))'
SKETCH = f"(:sketch (:features (:boolean (:symbol b) (:expression {HOLDS}))) (:rules (:rule (:symbol r) (:expression (:conditions (positive b)) (:effects (negative b))))))"
CLASSIFIER = f"(:classifier (:symbol c) (:features (:boolean (:symbol b) (:expression {HOLDS}))) (:expression (or (and b))))"


class Reading:
    """One reading of the domain text: its planning domain, a task of it, the task's ground task
    context and the initial state."""

    def __init__(self, domain=None):
        self.domain = duvur.PlanningDomain.from_text(DOMAIN) if domain is None else domain
        self.task = duvur.LiftedPlanningTask.from_text(self.domain, PROBLEM)
        search = datasets.GroundTaskSearchContext(duvur.GroundSearchTask(duvur.ground(self.task)), duvur.ExecutionContext())
        self.context = kr.GroundTaskContext(kr.DomainContext(self.task.domain), search)
        self.state = self.context.search_context.state_repository.get_initial_state()

    def sketch(self):
        return P.dl.parse_sketch(SKETCH, self.domain, self.context.domain_context.base_repository)

    def expander(self):
        return P.SuccessorExpander(self.context, self.sketch())

    def classifier(self):
        return kr.uns.dl.parse_classifier(CLASSIFIER, self.domain, self.context.domain_context.uns_repository)

    def denotations(self):
        return S.DenotationRepositoryFactory().create(self.domain)

    def feature_grammar(self, over=None):
        """A feature grammar whose constructor repository is made from `over` (the reading's domain unless given)."""
        repository = G.ConstructorRepositoryFactory().create(self.domain if over is None else over)
        return kr.dl.base.parse_grammar('((A (c_atomic_state "p")))', self.domain.get_domain(), repository)

    def normal_form(self, over=None):
        normal_forms = N.ConstructorRepositoryFactory().create(self.domain if over is None else over)
        return N.translate(self.feature_grammar(over), normal_forms)


def search_options(classifier=None):
    options = P.GroundSketchSearchOptions()
    options.classifier = classifier
    return options


def generate(grammar, state, output, denotations):
    options = N.GenerateOptions()
    options.max_syntactic_complexity = 2
    return N.generate_ground(grammar, [state], S.ConstructorRepositoryFactory().create(output), denotations, options)


# (what meets what, the call on the readings one and two, the refused value, what it meets)
CASES = [
    ("a sketch searched on a task", lambda one, two: P.find_ground_solution(two.context, one.sketch(), search_options()), "sketch", "the task's"),
    ("a sketch expanded on a task", lambda one, two: P.SuccessorExpander(two.context, one.sketch()).context_at(two.state), "sketch", "the task's"),
    (
        "a search classifier",
        lambda one, two: P.find_ground_solution(two.context, two.sketch(), search_options(one.classifier())),
        "classifier",
        "the task's",
    ),
    (
        "a sketch read with a domain",
        lambda one, two: P.dl.parse_sketch(SKETCH, two.domain, one.context.domain_context.base_repository),
        "constructor repository",
        "the domain given",
    ),
    (
        "a classifier read with a domain",
        lambda one, two: kr.uns.dl.parse_classifier(CLASSIFIER, two.domain, one.context.domain_context.uns_repository),
        "constructor repository",
        "the domain given",
    ),
    (
        "a reference grammar",
        lambda one, two: G.GrammarFactory.create(
            G.GrammarSpecification.FEROLT_ET_AL_AAAI2021, two.domain.get_domain(), G.ConstructorRepositoryFactory().create(one.domain)
        ),
        "constructor repository",
        "the domain given",
    ),
    (
        "a grammar translated into another normal-form repository",
        lambda one, two: N.translate(one.feature_grammar(), N.ConstructorRepositoryFactory().create(two.domain)),
        "normal-form constructor repository",
        "the feature grammar's",
    ),
    (
        "a constructor evaluated on a state",
        lambda one, two: probe.parse_base(HOLDS, S.ConstructorRepositoryFactory().create(one.domain)).evaluate(
            S.GroundEvaluationContext(two.state, S.Builder(), two.denotations())
        ),
        "state's task",
        "the constructor repository's",
    ),
    (
        "a denotation repository",
        lambda one, two: S.GroundEvaluationContext(two.state, S.Builder(), one.denotations()),
        "state's task",
        "the denotation repository's",
    ),
    (
        "a denotation repository of a transition",
        lambda one, two: P.dl.GroundEvaluationContext(two.state, two.state, S.Builder(), one.denotations()),
        "state's task",
        "the denotation repository's",
    ),
    (
        "a classifier on a state",
        lambda one, two: kr.uns.classify(one.classifier(), US.GroundEvaluationContext(two.state, S.Builder(), two.denotations())),
        "state's task",
        "the classifier's",
    ),
    ("generation over a grammar", lambda one, two: generate(one.normal_form(), two.state, two.domain, two.denotations()), "state's task", "the grammar's"),
    (
        "generation into a repository",
        lambda one, two: generate(two.normal_form(), two.state, one.domain, two.denotations()),
        "state's task",
        "the output repository's",
    ),
    (
        "generation with denotations",
        lambda one, two: generate(two.normal_form(), two.state, two.domain, one.denotations()),
        "state's task",
        "the denotation repository's",
    ),
]


@pytest.mark.parametrize(("call", "refused", "met"), [case[1:] for case in CASES], ids=[case[0] for case in CASES])
def test_values_of_two_readings_of_a_domain_are_refused_in_words_of_the_api(call, refused, met):
    one, two = Reading(), Reading()
    with pytest.raises(ValueError) as refusal:
        call(one, two)
    assert str(refusal.value) == f"The {refused} was made for another PlanningDomain object than {met}: make both from one PlanningDomain."
    # Made from one PlanningDomain, the same call goes through.
    call(two, two)


DENOTATIONS_OF_ANOTHER_TASK = (
    "The denotation repository serves the states of another task read from the same PlanningDomain as the state's task: "
    "evaluate with the state's task context's dl_denotation_repository, or with DenotationRepositoryFactory().create(domain) of that PlanningDomain."
)


def serves_another_task(value, task, made):
    return f"The {value} serves the states of another task read from the same PlanningDomain as {task}: make {made} from that PlanningDomain, or from the domain of {task}."


def state_of_another_task(state, method):
    return f"The {state} belongs to another task: call {method} on a SuccessorExpander made from that state's task context."


GRAMMAR_OF_ANOTHER_TASK = (
    "The feature grammar's constructor repository was made for a task's objects that the normal-form constructor repository does not hold "
    "(both come from one PlanningDomain): make the normal-form constructor repository from the same PlanningDomain as the feature grammar's."
)


STATE = "the state's task"
TASK = "the task context's task"
# (what meets what, the call on tasks one and two of one reading, the refusal's text)
TASK_CASES = [
    (
        "a task context's denotation repository",
        lambda one, two: S.GroundEvaluationContext(two.state, S.Builder(), one.context.dl_denotation_repository),
        DENOTATIONS_OF_ANOTHER_TASK,
    ),
    (
        "a denotation repository of a task's domain",
        lambda one, two: S.GroundEvaluationContext(two.state, S.Builder(), S.DenotationRepositoryFactory().create(one.task.domain)),
        DENOTATIONS_OF_ANOTHER_TASK,
    ),
    (
        "a denotation repository of a transition",
        lambda one, two: P.dl.GroundEvaluationContext(two.state, two.state, S.Builder(), one.context.dl_denotation_repository),
        DENOTATIONS_OF_ANOTHER_TASK,
    ),
    (
        "generation with denotations",
        lambda one, two: generate(two.normal_form(), two.state, two.domain, one.context.dl_denotation_repository),
        DENOTATIONS_OF_ANOTHER_TASK,
    ),
    (
        "a constructor evaluated on a state",
        lambda one, two: probe.parse_base(HOLDS, S.ConstructorRepositoryFactory().create(one.task.domain)).evaluate(
            S.GroundEvaluationContext(two.state, S.Builder(), two.denotations())
        ),
        serves_another_task("constructor repository", STATE, "it"),
    ),
    (
        "a classifier on a state",
        lambda one, two: kr.uns.classify(one.classifier(), US.GroundEvaluationContext(two.state, S.Builder(), two.denotations())),
        serves_another_task("classifier", STATE, "its constructor repository"),
    ),
    (
        "generation over a grammar",
        lambda one, two: generate(one.normal_form(one.task.domain), two.state, two.domain, two.denotations()),
        serves_another_task("grammar", STATE, "its constructor repository"),
    ),
    (
        "generation into a repository",
        lambda one, two: generate(two.normal_form(), two.state, one.task.domain, two.denotations()),
        serves_another_task("output repository", STATE, "it"),
    ),
    (
        "a sketch searched on a task",
        lambda one, two: P.find_ground_solution(two.context, one.sketch(), search_options()),
        serves_another_task("sketch", TASK, "its constructor repository"),
    ),
    (
        "a sketch expanded on a task",
        lambda one, two: P.SuccessorExpander(two.context, one.sketch()).context_at(two.state),
        serves_another_task("sketch", TASK, "its constructor repository"),
    ),
    (
        "a search classifier",
        lambda one, two: P.find_ground_solution(two.context, two.sketch(), search_options(one.classifier())),
        serves_another_task("classifier", TASK, "its constructor repository"),
    ),
    (
        "a state expanded by another task's expander",
        lambda one, two: one.expander().context_at(two.state),
        state_of_another_task("state", "context_at"),
    ),
    (
        "a context at another task's state matched",
        lambda one, two: one.expander().matching_rule(two.expander().context_at(two.state), one.state),
        state_of_another_task("context's state", "matching_rule"),
    ),
    (
        "a target state of another task matched",
        lambda one, two: one.expander().matching_rule(one.expander().context_at(one.state), two.state),
        "The target state belongs to another task: give a state of the context's task, such as a successor that labeled_successors(context) lists.",
    ),
    (
        "a grammar of a task translated",
        lambda one, two: N.translate(one.feature_grammar(one.task.domain), N.ConstructorRepositoryFactory().create(two.task.domain)),
        GRAMMAR_OF_ANOTHER_TASK,
    ),
]


@pytest.mark.parametrize(("call", "message"), [case[1:] for case in TASK_CASES], ids=[case[0] for case in TASK_CASES])
def test_values_of_another_task_of_one_reading_are_refused_with_the_value_that_fits(call, message):
    one = Reading()
    two = Reading(one.domain)
    with pytest.raises(ValueError) as refusal:
        call(one, two)
    assert str(refusal.value) == message
    # Made for the task itself, the same call goes through.
    call(two, two)
