"""Feature generation: `generate_ground` and `generate_lifted`, their options, statistics and results."""

import datetime
import gc

import pytest
from planning_helpers import Search, load
from vurevoz._vurevoz import kr

G = kr.dl.base.grammar
N = kr.dl.base.cnf_grammar
S = kr.dl.base.semantics
FEROLT = G.GrammarSpecification.FEROLT_ET_AL_AAAI2021
GENERATE = {"ground": N.generate_ground, "lifted": N.generate_lifted}
CONTEXTS = {"ground": S.GroundEvaluationContext, "lifted": S.LiftedEvaluationContext}


def reachable_states(lifted_task, kind):
    """Every reachable state of the task, breadth first from the initial state."""
    return Search(lifted_task, kind).breadth_first_states()


class Gripper:
    """The states of a gripper task, and normal-form grammars and output repositories over its domain."""

    def __init__(self, kind="ground", problem="p1.pddl"):
        self.kind = kind
        self.task = load("gripper", problem)
        self.domain = self.task.domain
        self.states = reachable_states(self.task, kind)

    def grammar(self, text=None):
        repository = G.ConstructorRepositoryFactory().create(self.domain)
        if text is None:
            grammar = G.GrammarFactory.create(FEROLT, self.domain.get_domain(), repository)
        else:
            grammar = kr.dl.base.parse_grammar(text, self.domain.get_domain(), repository)
        return N.translate(grammar, N.ConstructorRepositoryFactory().create(self.domain))

    def generate(self, grammar, max_complexity, max_time=None, states=None):
        options = N.GenerateOptions()
        options.max_syntactic_complexity = max_complexity
        options.max_time = max_time
        output = S.ConstructorRepositoryFactory().create(self.domain)
        denotations = S.DenotationRepositoryFactory().create(self.domain)
        return GENERATE[self.kind](grammar, self.states if states is None else states, output, denotations, options)

    def denotations(self, feature):
        """The texts of the feature's denotations on every state, each in a fresh plain evaluation."""
        builder, repository = S.Builder(), S.DenotationRepositoryFactory().create(self.domain)
        return tuple(str(feature.evaluate(CONTEXTS[self.kind](state, builder, repository))) for state in self.states)


@pytest.fixture(scope="module")
def gripper():
    return Gripper()


def features(results):
    return {name: [str(f) for f in getattr(results, name)] for name in ("concepts", "roles", "booleans", "numericals")}


def test_options_start_empty_and_take_durations():
    options = N.GenerateOptions()
    assert options.max_syntactic_complexity == 0 and options.max_time is None
    options.max_syntactic_complexity = 2**64 - 1
    assert options.max_syntactic_complexity == 2**64 - 1
    for value, expected in [
        (datetime.timedelta(seconds=1, microseconds=5), datetime.timedelta(seconds=1, microseconds=5)),
        (2.5, datetime.timedelta(seconds=2.5)),
        (None, None),
        (datetime.timedelta(days=-3), datetime.timedelta(days=-3)),
    ]:
        options.max_time = value
        assert options.max_time == expected
    options.max_time = datetime.timedelta(seconds=7)
    for refused, error in [("x", TypeError), (3, TypeError)] + [(d, ValueError) for d in (datetime.timedelta(days=200000), float("inf"), float("nan"), -1e300)]:
        with pytest.raises(error):
            options.max_time = refused
        assert options.max_time == datetime.timedelta(seconds=7)
    with pytest.raises(TypeError):
        options.max_syntactic_complexity = -1


def test_status_is_a_plain_enumeration():
    assert (N.GenerateStatus.COMPLETED.value, N.GenerateStatus.OUT_OF_TIME.value) == (0, 1)
    assert [member.name for member in N.GenerateStatus] == ["COMPLETED", "OUT_OF_TIME"]
    with pytest.raises(TypeError):
        N.GenerateStatus.COMPLETED | N.GenerateStatus.OUT_OF_TIME


def test_default_options_generate_nothing(gripper):
    results = gripper.generate(gripper.grammar(), 0)
    statistics = results.statistics
    assert results.status == N.GenerateStatus.COMPLETED
    assert (statistics.num_generated, statistics.num_pruned, statistics.num_kept) == (0, 0, 0)
    assert statistics.total_time == datetime.timedelta(0)
    assert features(results) == {"concepts": [], "roles": [], "booleans": [], "numericals": []}


def test_candidates_equal_to_a_kept_feature_are_pruned(gripper):
    # Level 1: Top and Bot; level 2: their negations equal them; level 3 has no children left.
    grammar = gripper.grammar("((c (c_not d or c_top)) (d (c or c_bot)))")
    results = gripper.generate(grammar, 10)
    statistics = results.statistics
    assert features(results)["concepts"] == ["(c_top)", "(c_bot)"]
    assert (statistics.num_generated, statistics.num_pruned, statistics.num_kept) == (4, 2, 2)
    assert results.status == N.GenerateStatus.COMPLETED


def test_kept_features_differ_on_the_states(gripper):
    results = gripper.generate(gripper.grammar(), 4)
    statistics = results.statistics
    assert statistics.num_generated == statistics.num_pruned + statistics.num_kept > 0
    kept = [f for name in ("concepts", "roles", "booleans", "numericals") for f in getattr(results, name)]
    assert len(kept) == statistics.num_kept
    assert all(1 <= f.syntactic_complexity() <= 4 for f in kept)
    for name in ("concepts", "roles", "booleans", "numericals"):
        denotations = [gripper.denotations(f) for f in getattr(results, name)]
        assert len(set(denotations)) == len(denotations), name
    assert results.status == N.GenerateStatus.COMPLETED
    assert statistics.total_time > datetime.timedelta(0)


def test_ground_and_lifted_states_give_the_same_features():
    ground, lifted = Gripper("ground"), Gripper("lifted")
    assert len(ground.states) == len(lifted.states)
    first, second = ground.generate(ground.grammar(), 3), lifted.generate(lifted.grammar(), 3)
    assert features(first) == features(second) and features(first)["concepts"]


@pytest.mark.parametrize(("num_states", "num_kept"), [(1, 1), (2, 0), (None, 0)], ids=["one state", "two states", "every state"])
def test_a_run_past_its_time_keeps_what_it_found(gripper, num_states, num_kept):
    """The clock is read after each candidate and inside its evaluation, after its first state: a
    candidate cut there is neither kept nor counted. It was read after each candidate only, so that
    the first candidate was always kept."""
    states = gripper.states[:num_states]
    results = gripper.generate(gripper.grammar(), 2**64 - 1, datetime.timedelta(0), states)
    statistics = results.statistics
    assert results.status == N.GenerateStatus.OUT_OF_TIME
    assert (statistics.num_generated, statistics.num_kept, statistics.num_pruned) == (num_kept, num_kept, 0)
    assert sum(len(getattr(results, name)) for name in ("concepts", "roles", "booleans", "numericals")) == num_kept


def test_results_hand_out_new_lists_of_plain_views_that_keep_them_alive(gripper):
    results = gripper.generate(gripper.grammar(), 3)
    first, second = results.concepts, results.concepts
    assert first is not second and first == second and type(first) is list
    assert all(type(item) is S.Concept for item in first)
    assert all(type(item) is S.Role for item in results.roles)
    concept, count = first[-1], len(first)
    text = str(concept)
    del first, second, results
    gc.collect()
    assert str(concept) == text
    builder, repository = S.Builder(), S.DenotationRepositoryFactory().create(gripper.domain)
    assert type(concept.evaluate(S.GroundEvaluationContext(gripper.states[0], builder, repository))) is S.ConceptDenotation
    assert count > 1


def test_results_are_read_only(gripper):
    results = gripper.generate(gripper.grammar(), 1)
    with pytest.raises(AttributeError):
        results.status = N.GenerateStatus.OUT_OF_TIME
    with pytest.raises(AttributeError):
        results.statistics.num_kept = 3
    with pytest.raises(AttributeError):
        results.concepts = []
    with pytest.raises(TypeError):
        N.GenerateResults()
    with pytest.raises(TypeError):
        N.GenerateStatistics()


def test_arguments_of_the_wrong_kind_are_refused(gripper):
    grammar, lifted = gripper.grammar(), Gripper("lifted")
    options = N.GenerateOptions()
    output = S.ConstructorRepositoryFactory().create(gripper.domain)
    denotations = S.DenotationRepositoryFactory().create(gripper.domain)
    for function, states in [
        (N.generate_ground, lifted.states[:2]),
        (N.generate_lifted, gripper.states[:2]),
        (N.generate_ground, 5),
        (N.generate_ground, None),
        (N.generate_ground, [gripper.states[0], None]),
    ]:
        with pytest.raises(TypeError):
            function(grammar, states, output, denotations, options)
    for arguments in [(None, [], output, denotations, options), (grammar, [], None, denotations, options), (grammar, [], output, denotations, None)]:
        with pytest.raises(TypeError):
            N.generate_ground(*arguments)
    options.max_syntactic_complexity = 1
    results = N.generate_lifted(
        grammar=lifted.grammar(),
        states=tuple(lifted.states),
        output_repository=S.ConstructorRepositoryFactory().create(lifted.domain),
        denotation_repository=S.DenotationRepositoryFactory().create(lifted.domain),
        options=options,
    )
    assert results.status == N.GenerateStatus.COMPLETED and results.concepts


def test_states_of_another_task_are_refused(gripper):
    grammar, other_domain = gripper.grammar(), Gripper("ground", "p2.pddl")
    for states in [reachable_states(load("evaluation", "chain.pddl"), "ground")[:1], gripper.states[:1] + other_domain.states[:1]]:
        options = N.GenerateOptions()
        options.max_syntactic_complexity = 3
        output = S.ConstructorRepositoryFactory().create(gripper.domain)
        with pytest.raises(ValueError, match="^The state's task was made for another PlanningDomain object than the grammar's"):
            N.generate_ground(grammar, states, output, S.DenotationRepositoryFactory().create(gripper.domain), options)
    # An output repository over another task's layer; a denotation repository over another task's layer, whose
    # objects the denotations would name.
    foreign_repositories = [
        (other_domain.domain, gripper.domain, "the output repository's"),
        (gripper.domain, other_domain.domain, "the denotation repository's"),
    ]
    for output_domain, denotation_domain, met in foreign_repositories:
        with pytest.raises(ValueError, match=f"^The state's task was made for another PlanningDomain object than {met}: make both from one PlanningDomain\\.$"):
            output, denotations = S.ConstructorRepositoryFactory().create(output_domain), S.DenotationRepositoryFactory().create(denotation_domain)
            N.generate_ground(grammar, gripper.states, output, denotations, options)
