"""Evaluation contexts and environments of `kr.ps.ext`, and Ext features evaluated during execution.

A program of one module "m" (concept arguments x and y, concept register r) is parsed into the
domain context's Ext repository of a task context over blocks4ops p3 (objects a, b, c; in the
initial state only a is clear and the hand is empty); execution states are interned with the
`_exec_probe` test extension."""

import gc
import sys

import _exec_probe as exec_probe
import duvur
import pytest
from module_helpers import XD, X, feature, fresh_repository, module, program
from planning_helpers import PDDL, load
from search_helpers import planning_task, task_context
from vurevoz._vurevoz import datasets, kr

FEATURES = {
    "clear": ("concept", '(c_atomic_state "clear")'),
    "top": ("concept", "(c_top)"),
    "y": ("concept", "(c_argument y)"),
    "on": ("role", '(r_atomic_state "on")'),
    "holding": ("boolean", '(b_nonempty (c_atomic_state "holding"))'),
    "filled": ("boolean", "(b_nonempty (c_register r))"),
    "infinite": ("numerical", "(n_distance (c_bot) (r_universal) (c_top))"),
    "counted": ("numerical", "(n_count (c_argument x))"),
}


def program_text(symbol="m"):
    features = " ".join(feature(kind, name, expression) for name, (kind, expression) in FEATURES.items())
    return program(symbol, module(symbol=symbol, arguments="(:concept x) (:concept y)", features=features))


PROGRAM_MESSAGE = "EvaluationContext requires an execution state from the selected program."
REPOSITORY_MESSAGE = "EvaluationContext requires an execution repository over the state's planning, denotation and policy repositories."
BUILDER_MESSAGE = "EvaluationContext requires the execution builder of its execution repository's task context."
STATE_MESSAGE = "EvaluationContext requires a planning state of its execution repository's state repository."
DOMAIN_MESSAGE = "The state's task was made for another PlanningDomain object than the feature's: make both from one PlanningDomain."
TASK_MESSAGE = (
    "The feature serves the states of another task read from the same PlanningDomain as the state's task: "
    "make its constructor repository from that PlanningDomain, or from the domain of the state's task."
)
DENOTATIONS_MESSAGE = "The state's task was made for another PlanningDomain object than the denotation repository's: make both from one PlanningDomain."
DENOTATIONS_OF_TASK_MESSAGE = (
    "The denotation repository serves the states of another task read from the same PlanningDomain as the state's task: "
    "evaluate with the state's task context's dl_denotation_repository, or with DenotationRepositoryFactory().create(domain) of that PlanningDomain."
)


def p4(ground, reading):
    """blocks4ops p4, read from its own reading of the domain or from the reading of `ground`'s task."""
    if reading == "another reading":
        return planning_task("blocks4ops", "p4.pddl")
    return duvur.LiftedPlanningTask.from_file(ground.task.domain, str(PDDL / "blocks4ops" / "p4.pddl"))


class Setting:
    def __init__(self, kind="ground"):
        self.kind, self.tag = kind, kind.capitalize()
        self.task = planning_task("blocks4ops", "p3.pddl")
        self.context = task_context(kind, self.task)
        self.repository = self.context.domain_context.ext_repository
        self.program = XD.parse_module_program(program_text(), self.task.domain, self.repository)
        entry = self.program.get_entry_module()
        getters = (entry.get_concept_features, entry.get_role_features, entry.get_boolean_features, entry.get_numerical_features)
        self.features = {f.get_symbol(): f for get in getters for f in get()}
        self.environment = getattr(X, f"{self.tag}EvaluationEnvironment")(self.context, self.program)

    def state(self, **arguments):
        return exec_probe.execution_state(self.context, self.program, **arguments)

    def evaluation(self, state, program=None, repository=None, builder=None):
        """An evaluation context over this setting's execution repository and builder unless others are given."""
        make = getattr(X, f"{self.tag}EvaluationContext")
        return make(repository or self.context.execution_repository, builder or self.context.execution_builder, program or self.program, state)

    def denotation(self, symbol, context):
        return X.evaluate_feature_denotation(self.features[symbol], context, self.environment)

    def value(self, symbol, context):
        return X.evaluate(feature=self.features[symbol], context=context, environment=self.environment)

    def planning_states(self):
        getattr(datasets, f"generate_{self.kind}_state_graph")(self.context.search_context)
        states = self.context.search_context.state_repository
        return [states.get_registered_state(i) for i in range(states.get_state_count())]


@pytest.fixture(scope="module", params=["ground", "lifted"])
def setting(request):
    return Setting(request.param)


@pytest.fixture(scope="module")
def ground():
    return Setting("ground")


def test_classes_and_overloads():
    """The overloads come ground then lifted, each tag's in category order; the classes have
    only their own members."""
    x = "vurevoz._vurevoz.kr"
    for tag in ("Ground", "Lifted"):
        assert [n for n in vars(getattr(X, f"{tag}EvaluationContext")) if not n.startswith("__")] == ["state", "program", "intern"]
        assert [n for n in vars(getattr(X, f"{tag}EvaluationEnvironment")) if not n.startswith("__")] == []
    tail = lambda tag: f"context: {x}.ps.ext.{tag}EvaluationContext, environment: {x}.ps.ext.{tag}EvaluationEnvironment)"
    expected = [
        f"def evaluate_feature_denotation(feature: {x}.ps.ext.dl.{kind}Feature, {tail(tag)} -> {x}.dl.base.semantics.{kind}Denotation"
        for tag in ("Ground", "Lifted")
        for kind in ("Concept", "Role", "Boolean", "Numerical")
    ]
    assert [s[0] for s in X.evaluate_feature_denotation.__nb_signature__] == expected
    expected = [
        f"def evaluate(feature: {x}.ps.ext.dl.{kind}Feature, {tail(tag)} -> {result}"
        for tag in ("Ground", "Lifted")
        for kind, result in (("Boolean", "bool"), ("Numerical", "int"))
    ]
    assert [s[0] for s in X.evaluate.__nb_signature__] == expected
    init = X.GroundEvaluationContext.__init__.__nb_signature__[0][0]
    assert init == (
        f"def __init__(self, repository: {x}.ps.ext.GroundExecutionRepository, builder: {x}.ps.ext.GroundExecutionBuilder, "
        f"program: {x}.ps.ext.ModuleProgram, state: {x}.ps.ext.GroundExecutionState) -> None"
    )
    state = X.GroundEvaluationContext.state
    assert state.fget.__nb_signature__[0][0] == "def (self) -> duvur._duvur.GroundState"
    assert state.fset.__nb_signature__[0][0] == "def (self, arg: duvur._duvur.GroundState, /) -> None"
    assert X.LiftedEvaluationEnvironment.__init__.__nb_signature__[0][0] == (
        f"def __init__(self, task_context: {x}.LiftedTaskContext, program: {x}.ps.ext.ModuleProgram) -> None"
    )


def frames(setting):
    clear = setting.denotation("clear", setting.evaluation(setting.state()))
    caller = setting.state().call_stack
    return {
        "entry frame": {},
        "registers, repeated arguments, caller": {
            "concept_registers": [None, 1],
            "role_registers": [None, None, (0, 2)],
            "concepts": [clear, clear],
            "caller": caller,
        },
        "external phase": {"phase": X.ExecutionPhase.EXTERNAL, "concepts": [clear]},
    }


@pytest.mark.parametrize("frame", ["entry frame", "registers, repeated arguments, caller", "external phase"])
def test_interning_an_unchanged_context_gives_its_execution_state_back(setting, frame):
    state = setting.state(**frames(setting)[frame])
    context = setting.evaluation(state)
    assert context.intern(state.phase) == state
    other_phase = X.ExecutionPhase.INTERNAL if state.phase is X.ExecutionPhase.EXTERNAL else X.ExecutionPhase.EXTERNAL
    other = context.intern(other_phase)
    assert other != state and other.phase is other_phase
    assert (other.call_stack, other.state, other.program) == (state.call_stack, state.state, state.program)
    assert context.program == setting.program and context.state == state.state


def test_the_entry_frame_keeps_its_registers_and_caller_absent(ground):
    state = ground.state()
    interned = ground.evaluation(state).intern(X.ExecutionPhase.EXTERNAL).call_stack
    assert interned.caller is None and not interned.has_caller
    assert interned.registers.concept_values == [None] * 4 and interned.registers.role_values == [None] * 4


def test_a_new_planning_state_is_interned_and_evaluated(setting):
    state = setting.state()
    context = setting.evaluation(state)
    assert setting.value("holding", context) is False
    holding = next(t for t in setting.planning_states() if "holding" in str(t))
    first = context.state
    references = sys.getrefcount(context)
    context.state = holding
    read, again = context.state, context.state
    assert sys.getrefcount(context) == references, "a read state does not keep the context alive"
    assert read == again == holding and read is not again and first == state.state
    interned = context.intern(state.phase)
    assert interned.state == holding and interned.state.get_index() != state.state.get_index()
    assert (interned.program, interned.call_stack, interned.phase) == (state.program, state.call_stack, state.phase)
    assert setting.value("holding", context) is True and str(setting.denotation("holding", context)) == "true"
    assert str(setting.denotation("clear", context)) != str(setting.denotation("clear", setting.evaluation(state)))


def test_program_and_intern_keep_the_context_alive(ground):
    context = ground.evaluation(ground.state())
    references = sys.getrefcount(context)
    kept = [context.program, context.intern(X.ExecutionPhase.INTERNAL)]
    assert sys.getrefcount(context) == references + 2
    del kept


def refusals(setting):
    other_program = XD.parse_module_program(program_text("n"), setting.task.domain, setting.repository)
    twin_repository = fresh_repository(setting.task.domain)
    twin = XD.parse_module_program(program_text(), setting.task.domain, twin_repository)
    assert twin.get_index() == setting.program.get_index()
    foreign = Setting(setting.kind)
    return {
        "another program": (lambda state: setting.evaluation(state, program=other_program), PROGRAM_MESSAGE),
        "same index, other repository": (lambda state: setting.evaluation(state, program=twin), PROGRAM_MESSAGE),
        "foreign execution repository": (
            lambda state: setting.evaluation(state, repository=foreign.context.execution_repository, builder=foreign.context.execution_builder),
            REPOSITORY_MESSAGE,
        ),
        "builder of another task context": (lambda state: setting.evaluation(state, builder=foreign.context.execution_builder), BUILDER_MESSAGE),
    }, foreign


def test_contexts_refuse_states_programs_and_repositories_of_others(setting):
    cases, foreign = refusals(setting)
    state = setting.state()
    for name, (make, message) in cases.items():
        with pytest.raises(ValueError) as error:
            make(state)
        assert str(error.value) == message, name
    context = setting.evaluation(state)
    with pytest.raises(ValueError) as error:
        context.state = foreign.state().state
    assert str(error.value) == STATE_MESSAGE
    assert context.state == state.state and context.intern(state.phase) == state
    # The description-logic context of the same name is another class.
    semantics = getattr(kr.dl.base.semantics, f"{setting.tag}EvaluationContext")
    namesake = semantics(state.state, setting.context.dl_builder, setting.context.dl_denotation_repository)
    with pytest.raises(TypeError):
        X.evaluate(setting.features["holding"], namesake, setting.environment)
    lifted_or_ground = Setting("lifted" if setting.kind == "ground" else "ground")
    with pytest.raises(TypeError):
        X.evaluate(setting.features["holding"], context, lifted_or_ground.environment)
    with pytest.raises(TypeError):
        X.evaluate_feature_denotation(setting.features["clear"], lifted_or_ground.evaluation(lifted_or_ground.state()), setting.environment)


CASES = [
    ("infinite", {}, 4294967295),
    ("filled", {}, False),
    ("filled", {"concept_registers": [1]}, True),
    ("filled", {"concept_registers": [None, 1]}, False),
    ("counted", {"concepts": ["clear", "all"]}, 1),
    ("counted", {"concepts": ["all"]}, 3),
    ("counted", {}, "concept argument identifier 0 is out of range; argument count is 0."),
    ("y", {"concepts": ["clear"]}, "concept argument identifier 1 is out of range; argument count is 1."),
]


@pytest.mark.parametrize("symbol, frame, expected", CASES)
def test_features_read_the_frame_registers_and_arguments(ground, symbol, frame, expected):
    initial = ground.evaluation(ground.state())
    named = {"clear": ground.denotation("clear", initial), "all": ground.denotation("top", initial)}
    if "concepts" in frame:
        frame = dict(frame, concepts=[named[name] for name in frame["concepts"]])
    context = ground.evaluation(ground.state(**frame))
    if isinstance(expected, str):
        with pytest.raises(IndexError) as error:
            ground.denotation(symbol, context)
        assert str(error.value) == expected
        return
    denotation, again = ground.denotation(symbol, context), ground.denotation(symbol, context)
    assert denotation == again and denotation.get_index() == again.get_index()
    assert ground.value(symbol, context) == denotation.get() == expected
    assert str(denotation) == (str(expected).lower() if isinstance(expected, bool) else str(expected))


def test_a_denotation_keeps_the_environment_and_the_task_context_alive():
    setting = Setting()
    context = setting.evaluation(setting.state())
    denotations = [setting.denotation(symbol, context) for symbol in ("clear", "on", "holding", "infinite")]
    texts = [str(d) for d in denotations]
    del setting, context
    gc.collect()
    assert [str(d) for d in denotations] == texts and denotations[3].get() == 4294967295


def test_lifted_contexts_give_the_texts_of_ground_ones():
    texts = {}
    for kind in ("ground", "lifted"):
        setting = Setting(kind)
        clear = setting.denotation("clear", setting.evaluation(setting.state()))
        context = setting.evaluation(setting.state(concepts=[clear], concept_registers=[2]))
        texts[kind] = [str(setting.denotation(symbol, context)) for symbol in FEATURES if symbol != "y"]
        texts[kind] += [setting.value(symbol, context) for symbol in ("holding", "filled", "infinite", "counted")]
    assert texts["ground"] == texts["lifted"]
    assert texts["ground"][-4:] == [False, True, 4294967295, 1]


@pytest.mark.parametrize(
    ("other_domain", "message"),
    [
        (lambda ground: load("gripper", "p1.pddl").domain, DOMAIN_MESSAGE),
        (lambda ground: p4(ground, "the task's reading").domain, TASK_MESSAGE),
    ],
    ids=["another planning domain", "another task of the domain"],
)
def test_a_feature_over_another_layer_is_refused(ground, other_domain, message):
    planning_domain = other_domain(ground)
    repository = fresh_repository(planning_domain)
    text = program("g", module(symbol="g", arguments="", registers="", features=feature("numerical", "objects", "(n_count (c_top))")))
    objects = XD.parse_module_program(text, planning_domain, repository).get_entry_module().get_numerical_features()[0]
    context = ground.evaluation(ground.state())
    for function in (X.evaluate, X.evaluate_feature_denotation):
        with pytest.raises(ValueError) as error:
            function(objects, context, ground.environment)
        assert str(error.value) == message


@pytest.mark.parametrize(("reading", "message"), [("another reading", DENOTATIONS_MESSAGE), ("the task's reading", DENOTATIONS_OF_TASK_MESSAGE)])
def test_an_environment_of_another_task_context_is_refused(ground, reading, message):
    # Its denotation repository resolves the objects of p4: the denotations of a state of p3 would
    # name them.
    environment = X.GroundEvaluationEnvironment(task_context("ground", p4(ground, reading)), ground.program)
    context = ground.evaluation(ground.state())
    for function in (X.evaluate, X.evaluate_feature_denotation):
        with pytest.raises(ValueError) as error:
            function(ground.features["holding"], context, environment)
        assert str(error.value) == message
    assert X.evaluate(ground.features["holding"], context, ground.environment) is False
