"""`GroundSuccessorExpander` and `LiftedSuccessorExpander` of `kr.ps.ext`: members, argument
conversions, refusals, what keeps what alive, and the task-context handle of native copies."""

import gc
import sys
import weakref

import _exec_probe as exec_probe
import pytest
from expander_helpers import Expansion, expander_class
from module_helpers import feature, fresh_repository, module, program
from vurevoz._vurevoz import kr

X = kr.ps.ext
KINDS = ["ground", "lifted"]
# A program whose entry state is internal: a load of (c_top) leads from s0 to s1.
LOADING = program(
    "m",
    module(
        "m",
        arguments="",
        features=feature("concept", "top", "(c_top)"),
        rules="(:rule (:symbol ld) (:expression (:source-memory s0) (:target-memory s1) (:load (:conditions) (:concept top) (:register (:concept r)))))",
    ),
)


def test_the_expander_methods_in_their_order():
    assert [name for name in vars(X.GroundSuccessorExpander) if not name.startswith("_")] == [
        "initial_state",
        "labeled_successors",
        "load_steps",
        "choose_steps",
        "control_steps",
        "matching_rule",
        "apply",
    ]


@pytest.mark.parametrize("kind", KINDS)
def test_construction_takes_a_task_context_of_its_tag_and_a_program_of_its_repository(kind):
    own, other = Expansion(kind), Expansion("lifted" if kind == "ground" else "ground")
    cls = expander_class(kind)
    for arguments in [(other.context, own.program), (own.context, None), (None, own.program), (own.context, own.program.get_entry_module())]:
        with pytest.raises(TypeError):
            cls(*arguments)
    repository = fresh_repository(own.task.domain)
    foreign = X.dl.ModuleFactory.create_vashe_et_al_icaps2024_program(own.task.domain, repository)
    with pytest.raises(ValueError, match="^The program must be interned in the task context's Ext policy repository.$"):
        cls(own.context, foreign)
    # A program of another task context's Ext policy repository.
    with pytest.raises(ValueError, match="^The program must be interned"):
        cls(own.context, Expansion(kind).program)


@pytest.mark.parametrize("kind", KINDS)
def test_states_of_another_task_context_are_refused(kind):
    one, two = Expansion(kind), Expansion(kind)
    state = two.expander.initial_state()
    [node] = one.expander.labeled_successors(one.expander.initial_state())
    own = one.expander.initial_state()
    rule = one.rule("blocks", "load_misplaced")
    text = "^The execution state belongs to another task context.$"
    for call in (
        lambda: one.expander.labeled_successors(state),
        lambda: one.expander.load_steps(state),
        lambda: one.expander.choose_steps(state),
        lambda: one.expander.control_steps(state),
        lambda: one.expander.matching_rule(state, node.label, node.node.state),
        lambda: one.expander.apply(state, rule),
    ):
        with pytest.raises(ValueError, match=text):
            call()
    [other_node] = two.expander.labeled_successors(state)
    for call in (
        lambda: one.expander.matching_rule(own, other_node.label, other_node.node.state),
        lambda: one.expander.apply(own, rule, node.label, other_node.node.state),
    ):
        with pytest.raises(ValueError, match="^The planning state belongs to another task context.$"):
            call()


def test_a_state_of_another_program_is_refused():
    expansion = Expansion("ground")
    other = X.GroundSuccessorExpander(
        expansion.context, X.dl.parse_module_program(LOADING, expansion.task.domain, expansion.context.domain_context.ext_repository)
    )
    with pytest.raises(ValueError, match="^EvaluationContext requires an execution state from the selected program.$"):
        expansion.expander.load_steps(other.initial_state())


def test_argument_conventions():
    expansion = Expansion("ground", LOADING)
    expander = expansion.expander
    state = expander.initial_state()
    again = expander.initial_state()
    assert state is not again and state == again and state.phase == X.ExecutionPhase.INTERNAL
    [node] = expander.labeled_successors(state)
    for arguments in [(state, None, node.node.state), (state, node.label, None), (state, node.label)]:
        with pytest.raises(TypeError):
            expander.matching_rule(*arguments)
    rule = expansion.rule("m", "ld")
    one, two = expander.apply(state, rule), expander.apply(state, rule, None, None)
    assert (one.status, one.target, one.rule) == (two.status, two.target, two.rule) == ("applied", two.target, rule)
    assert expander.apply(state, rule, action=node.label) is None
    for method in ("load_steps", "choose_steps", "control_steps", "labeled_successors"):
        with pytest.raises(TypeError):
            getattr(expander, method)(None)
    lists = [expander.load_steps(state), expander.load_steps(state)]
    assert lists[0] is not lists[1] and lists[0][0] is not lists[1][0] and lists[0][0].target == lists[1][0].target
    assert expander.choose_steps(state) == [] and expander.control_steps(state) == []


def external_state(expander):
    """The first external state on the way of the reference program (p3: on_table of a, at m0)."""
    state = expander.initial_state()
    while state.phase == X.ExecutionPhase.INTERNAL:
        state = (expander.load_steps(state) + expander.control_steps(state))[0].target
    return state


def transition(expander):
    state = external_state(expander)
    node = expander.labeled_successors(state)[0]
    return state, node.label, node.node.state


# What each method returns, from a fresh expander of the reference program on p3.
RESULTS = {
    "initial_state": lambda e: e.initial_state(),
    "labeled_successors": lambda e: e.labeled_successors(e.initial_state())[0],
    "load_steps": lambda e: e.load_steps(e.initial_state())[0],
    "control_steps": lambda e: e.control_steps(e.load_steps(e.initial_state())[0].target)[0],
    "matching_rule": lambda e: e.matching_rule(*transition(e)),
    "apply": lambda e: e.apply(transition(e)[0], e.matching_rule(*transition(e)), *transition(e)[1:]),
}


@pytest.mark.parametrize("kind", KINDS)
@pytest.mark.parametrize("method", list(RESULTS))
def test_each_result_keeps_the_expander_alive(kind, method):
    expansion = Expansion(kind)
    result = RESULTS[method](expansion.expander)
    watch = weakref.ref(expansion.expander)
    del expansion
    gc.collect()
    assert watch() is not None
    # It still reads: records in the execution repository, rules in the policy repository, actions in the task's layer.
    assert str(getattr(result, "target", getattr(result, "label", result)))
    del result
    gc.collect()
    assert watch() is None


def test_an_initial_state_alone_keeps_expander_task_context_and_program_alive():
    expansion = Expansion("ground")
    program, expander = expansion.program, expansion.expander
    references = sys.getrefcount(program)
    state = expander.initial_state()
    watch = weakref.ref(expander)
    del expansion, expander
    gc.collect()
    # The program's Python object is held by the expander; the task context by the expander's handle.
    assert watch() is not None and sys.getrefcount(program) == references - 1
    assert state.call_stack.module.get_name() == "blocks" and state.state.get_index() == 0
    assert [step.status for step in watch().load_steps(state)] == ["applied"]
    del state
    gc.collect()
    assert watch() is None and sys.getrefcount(program) == references - 2


def test_the_native_task_context_outlives_its_python_object_while_an_expander_lives():
    expansion = Expansion("ground", LOADING)
    expander = expansion.expander
    del expansion
    gc.collect()
    state = expander.initial_state()
    assert [step.status for step in expander.load_steps(state)] == ["applied"]


@pytest.mark.parametrize("kind", KINDS)
def test_copies_share_the_task_context_handle(kind):
    expansion = Expansion(kind)
    before, during, same_context, own_strategy, same_goal, same_program = exec_probe.copy_facts(expansion.expander)
    assert (during, same_context, own_strategy, same_goal, same_program) == (before + 1, True, True, True, True)
    assert exec_probe.copy_facts(expansion.expander)[0] == before


def test_the_last_handle_released_on_another_thread_drops_the_python_reference():
    expansion = Expansion("ground")
    context = expansion.context
    alone = sys.getrefcount(context)
    exec_probe.hold_copy(expansion.expander)
    # The copy shares the expander's handle: one reference to the Python task context for both.
    assert sys.getrefcount(context) == alone
    del expansion
    gc.collect()
    assert sys.getrefcount(context) == alone - 1
    exec_probe.release_held_on_thread()
    assert sys.getrefcount(context) == alone - 2
