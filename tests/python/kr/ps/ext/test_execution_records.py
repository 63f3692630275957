"""Execution records of `kr.ps.ext`: registration, views, texts, identity and keep-alives.

Records are interned with the `_exec_probe` test extension into the execution repository of
a task context over the blocks fixture (objects a, b, c)."""

import gc

import _exec_probe as exec_probe
import dl_probes as probe
import pytest
from search_helpers import planning_task, task_context
from vurevoz._vurevoz import datasets, kr

X = kr.ps.ext
S = kr.dl.base.semantics

RECORDS = ["RegisterValues", "CallArguments", "CallStack", "ExecutionState"]
PROPERTIES = {
    "RegisterValues": ["concept_values", "role_values"],
    "CallArguments": ["concept_arguments", "role_arguments", "boolean_arguments", "numerical_arguments"],
    "CallStack": ["module", "memory_state", "registers", "arguments", "caller", "has_caller"],
    "ExecutionState": ["state", "program", "phase", "call_stack"],
}
NO_REGISTERS = "RegisterValues(concepts=[<nullopt>, <nullopt>, <nullopt>, <nullopt>], roles=[<nullopt>, <nullopt>, <nullopt>, <nullopt>])"
NO_ARGUMENTS = "CallArguments(concepts=[], roles=[], booleans=[], numericals=[])"


class Setting:
    """A task context of `kind` over blocks4ops p3 with a program of one module "m" (entry memory
    state "s0", also "s1"), and evaluation of Base constructors into the task context's
    denotation repository on the initial state."""

    def __init__(self, kind="ground"):
        self.kind = kind
        self.task = planning_task("blocks4ops", "p3.pddl")
        self.context = task_context(kind, self.task)
        self.s0, self.s1 = (self.intern("MemoryState", name=name) for name in ("s0", "s1"))
        symbol = self.intern("ModuleSymbol", name="m")
        self.module = self.intern(
            "Module", symbol=symbol.get_index(), entry_memory_state=self.s1.get_index(), memory_states=[self.s0.get_index(), self.s1.get_index()]
        )
        self.program = self.intern("ModuleProgram", entry_module=self.module.get_index(), modules=[self.module.get_index()])
        self.objects = {name: i for i, name in enumerate(self.task.get_objects())}
        self.constructors = S.ConstructorRepositoryFactory().create(self.task.domain)
        state = self.context.search_context.state_repository.get_initial_state()
        make = getattr(S, f"{kind.capitalize()}EvaluationContext")
        self.evaluation = make(state, self.context.dl_builder, self.context.dl_denotation_repository)

    def intern(self, family, **fields):
        data = getattr(X, f"{family}Data")()
        for name, value in fields.items():
            setattr(data, name, value)
        return self.context.domain_context.ext_repository.get_or_create(data)

    def denotation(self, text):
        return probe.parse_base(text, self.constructors).evaluate(self.evaluation)

    def state(self, **arguments):
        return exec_probe.execution_state(self.context, self.program, **arguments)

    def frame(self, **arguments):
        return self.state(**arguments).call_stack


@pytest.fixture(scope="module")
def ground():
    return Setting("ground")


def test_execution_classes_follow_the_repository_factory_in_order():
    names = list(vars(X))
    start = names.index("RepositoryFactory") + 1
    evaluation = lambda tag: [f"{tag}EvaluationContext", f"{tag}EvaluationEnvironment"]
    search = [
        "ModuleProgramProofVertexLabel",
        "ModuleProgramProofGraph",
        "ModuleProgramProofResults",
        "ModuleProgramSearchOptions",
        "ModuleProgramExecutionStep",
        "SuccessorExpander",
    ]
    per_tag = lambda tag, functions: (
        [f"{tag}ExecutionRepository", f"{tag}ExecutionBuilder"]
        + evaluation(tag)
        + functions
        + [tag + record for record in RECORDS]
        + [tag + name for name in search]
    )
    functions = ["evaluate_feature_denotation", "evaluate"]
    shared = [
        "ModuleProgramProofStatus",
        "ModuleProgramProofStateTransition",
        "ModuleProgramProofEdgeLabel",
        "GroundModuleProgramProofEdgeLabel",
        "LiftedModuleProgramProofEdgeLabel",
    ]
    assert names[start : start + 36] == ["ExecutionPhase"] + shared + per_tag("Ground", functions) + per_tag("Lifted", [])
    assert (X.ExecutionPhase.INTERNAL.value, X.ExecutionPhase.EXTERNAL.value) == (0, 1)
    assert X.ExecutionPhase.EXTERNAL != 1 and X.ExecutionPhase.__doc__ is None
    for tag in ("Ground", "Lifted"):
        for record in RECORDS:
            cls = getattr(X, tag + record)
            members = [name for name in vars(cls) if not name.startswith("__") and name != "Fields"]
            assert members == PROPERTIES[record]
            with pytest.raises(TypeError):
                cls()


@pytest.mark.parametrize(
    "arguments, concepts, roles, text",
    [
        ({}, [None] * 4, [None] * 4, NO_REGISTERS),
        (
            {"concept_registers": [None, "a"], "role_registers": [("a", "b")]},
            [None, "a", None, None],
            [("a", "b"), None, None, None],
            "RegisterValues(concepts=[<nullopt>, a, <nullopt>, <nullopt>], roles=[(a, b), <nullopt>, <nullopt>, <nullopt>])",
        ),
        (
            {"concept_registers": [None, None, None, "c"], "role_registers": [None, None, ("c", "c")]},
            [None, None, None, "c"],
            [None, None, ("c", "c"), None],
            "RegisterValues(concepts=[<nullopt>, <nullopt>, <nullopt>, c], roles=[<nullopt>, <nullopt>, (c, c), <nullopt>])",
        ),
    ],
)
def test_register_values_read_and_print_their_objects(ground, arguments, concepts, roles, text):
    index = lambda name: ground.objects[name]
    concept_registers = [None if name is None else index(name) for name in arguments.get("concept_registers", [])]
    role_registers = [None if pair is None else tuple(map(index, pair)) for pair in arguments.get("role_registers", [])]
    registers = ground.frame(concept_registers=concept_registers, role_registers=role_registers).registers
    assert str(registers) == repr(registers) == text
    name = lambda value: None if value is None else value.get_name()
    assert [name(value) for value in registers.concept_values] == concepts
    assert [None if pair is None else tuple(map(name, pair)) for pair in registers.role_values] == roles


def test_call_arguments_print_their_denotations_in_order(ground):
    assert str(ground.frame().arguments) == NO_ARGUMENTS
    concept = ground.denotation('(c_atomic_state "clear")')
    role = ground.denotation('(r_atomic_state "on")')
    true = ground.denotation('(b_nonempty (c_atomic_state "clear"))')
    infinite = ground.denotation("(n_distance (c_bot) (r_universal) (c_bot))")
    arguments = ground.frame(concepts=[concept, concept], roles=[role], booleans=[true], numericals=[infinite]).arguments
    assert str(arguments) == repr(arguments) == (f"CallArguments(concepts=[{concept}, {concept}], roles=[{role}], booleans=[true], numericals=[4294967295])")
    assert arguments.concept_arguments == [concept, concept] and arguments.numerical_arguments == [infinite]
    assert (arguments.role_arguments, arguments.boolean_arguments) == ([role], [true])
    first, second = arguments.concept_arguments, arguments.concept_arguments
    assert first == second and first is not second
    first.clear()
    assert arguments.concept_arguments == second == [concept, concept]


def test_a_frame_prints_its_whole_caller_chain(ground):
    outermost = ground.frame()
    assert outermost.caller is None and outermost.has_caller is False
    assert str(outermost) == repr(outermost) == f"CallStack(module=m, memory_state=s1, registers={NO_REGISTERS}, arguments={NO_ARGUMENTS}, caller=<nullopt>)"
    chain = outermost
    for _ in range(2):
        chain = ground.frame(memory_state=ground.s0, caller=chain)
    text = str(chain)
    assert text.count("CallStack(") == 3 and text.endswith("caller=<nullopt>)))")
    assert text.startswith("CallStack(module=m, memory_state=s0, ")
    assert chain.has_caller and chain.caller.caller == outermost
    assert (chain.module, chain.memory_state) == (ground.module, ground.s0)


def test_an_execution_state_prints_state_program_phase_and_frame(ground):
    datasets.generate_ground_state_graph(ground.context.search_context)
    state = ground.context.search_context.state_repository.get_registered_state(12)
    execution = ground.state(state=state, phase=X.ExecutionPhase.EXTERNAL)
    assert str(execution) == repr(execution) == f"ExecutionState(state=12, program=0, phase=EXTERNAL, call_stack={execution.call_stack})"
    assert str(execution.call_stack).startswith("CallStack(")
    assert execution.state == state and execution.program == ground.program
    assert execution.phase is X.ExecutionPhase.EXTERNAL
    internal = ground.state(state=state)
    assert internal.phase is X.ExecutionPhase.INTERNAL and internal != execution
    assert ground.state().state.get_index() == 0


def test_views_compare_by_index_then_repository():
    first, second = Setting(), Setting()
    one, same, other = first.state(), first.state(), first.state(phase=X.ExecutionPhase.EXTERNAL)
    assert one == same and hash(one) == hash(same) and one is not same
    assert one < other and other > one and one <= same and one >= same
    twin = second.state()
    assert twin != one and hash(twin) != hash(one)
    assert one < twin
    assert other > twin
    lifted = Setting("lifted").state()
    assert lifted != one
    with pytest.raises(TypeError):
        lifted < one


def test_reads_keep_the_record_objects_alive():
    """Each read keeps the object it was read from alive, and through the chain the task context."""
    setting = Setting()
    execution = setting.state(concept_registers=[0])
    state, program, call_stack = execution.state, execution.program, execution.call_stack
    del setting, execution
    gc.collect()
    module, memory_state, registers, arguments = call_stack.module, call_stack.memory_state, call_stack.registers, call_stack.arguments
    del call_stack
    gc.collect()
    assert (module.get_name(), str(memory_state), state.get_index(), int(program.get_index())) == ("m", "s1", 0, 0)
    assert registers.concept_values[0].get_name() == "a" and str(arguments) == NO_ARGUMENTS


def test_a_caller_keeps_its_execution_repository_alive_not_the_frame_it_was_read_from():
    """A caller shares the ownership of its execution repository, so that a chain of callers is no
    chain of Python objects; everything it reads stays readable once all else is gone."""
    setting = Setting()
    outermost = setting.frame()
    middle = setting.frame(memory_state=setting.s0, caller=outermost)
    innermost = setting.frame(caller=middle)
    expected = str(innermost.caller.caller)
    caller = innermost.caller.caller
    del setting, outermost, middle, innermost
    gc.collect()
    assert str(caller) == expected and caller.caller is None
    assert (caller.module.get_name(), str(caller.memory_state), str(caller.registers)) == ("m", "s1", NO_REGISTERS)


def test_the_probe_refuses_records_of_other_repositories(ground):
    other = Setting()
    foreign = other.denotation('(c_atomic_state "clear")')
    with pytest.raises(ValueError):
        ground.state(concepts=[foreign])
    with pytest.raises(ValueError):
        ground.state(caller=other.frame())
    with pytest.raises(ValueError):
        ground.state(concept_registers=[None] * 5)
