"""Tables of the execution records of `kr.ps.ext` (register values, call arguments, call stacks and
execution states of both tags): rows of initial states from the successor expanders, records made
with `_exec_probe` (filled registers, arguments, chains of callers), the execution phase, keys and
failures."""

import _exec_probe as exec_probe
import dl_probes as probe
import duvur
import pytest
from expander_helpers import Expansion
from redozurarov.serialization import Dictionaries
from search_helpers import planning_task
from serialization_helpers import (
    DENOTATION_CLASSES,
    EXECUTION_TABLES,
    EXT_CLASSES,
    EXT_MODULE_TABLES,
    EXT_POLICY_TABLES,
    PLANNING_TABLES,
    STATE_TABLES,
    UNREGISTERED,
)
from vurevoz._vurevoz import datasets, kr, serialization

X = kr.ps.ext
S = kr.dl.base.semantics
KINDS = ["ground", "lifted"]
NO_REGISTERS = {"concept_values": [None] * 4, "role_values": [None] * 4}
NO_ARGUMENTS = {f"{category}_arguments": [] for category in ("concept", "role", "boolean", "numerical")}
FAILED = "^Serialization failed; create a new dictionary registry$"


def cls_of(kind, record):
    return getattr(X, kind.capitalize() + record)


def prefix_of(cls):
    """The class name, but "Ext" before the declarations of `kr.dl.ext`, whose names the Ext
    constructor kinds of `kr.dl.ext.semantics` share."""
    return ("Ext" if cls.__module__.endswith("kr.dl.ext") else "") + cls.__name__


TABLES = [
    *(cls for cls, _ in EXECUTION_TABLES + EXT_POLICY_TABLES + EXT_MODULE_TABLES + EXT_CLASSES + STATE_TABLES),
    *DENOTATION_CLASSES,
    *(getattr(duvur.formalism, name) for name, _ in PLANNING_TABLES),
]


def registry(skip=(), fields=None, project=None):
    """A table for every class that an execution record's row may lead to (prefix: `prefix_of`
    and ":"), but the classes in `skip`; selections and projections by class."""
    dictionaries = Dictionaries()
    for cls in TABLES:
        if cls not in skip:
            name = prefix_of(cls)
            serialization.register_table(dictionaries, cls, name + "s", name + ":", (fields or {}).get(cls), (project or {}).get(cls))
    return dictionaries


def table(dictionaries, cls):
    return serialization.table(dictionaries, cls)


class Records:
    """A task context of `kind` over blocks4ops p3 (objects a, b, c) with the reference program in
    its Ext repository, and Base constructors evaluated into its denotation repository on the
    initial planning state."""

    def __init__(self, kind):
        self.kind = kind
        self.expansion = Expansion(kind)
        self.context, self.program = self.expansion.context, self.expansion.program
        self.objects = {name: i for i, name in enumerate(self.expansion.task.get_objects())}
        self.constructors = S.ConstructorRepositoryFactory().create(self.expansion.task.domain)
        initial = self.context.search_context.state_repository.get_initial_state()
        make = getattr(S, f"{kind.capitalize()}EvaluationContext")
        self.evaluation = make(initial, self.context.dl_builder, self.context.dl_denotation_repository)

    def denotation(self, text):
        return probe.parse_base(text, self.constructors).evaluate(self.evaluation)

    def state(self, concepts=(), roles=(), **arguments):
        """An execution state whose frame holds the named objects (pairs) in its first registers."""
        index = self.objects.__getitem__
        arguments["concept_registers"] = [None if name is None else index(name) for name in concepts]
        arguments["role_registers"] = [None if pair is None else tuple(map(index, pair)) for pair in roles]
        return exec_probe.execution_state(self.context, self.program, **arguments)

    def cls(self, record):
        return cls_of(self.kind, record)

    def prefix(self, record, number):
        return f"{self.kind.capitalize()}{record}:{number}"


@pytest.fixture(scope="module", params=KINDS)
def records(request):
    return Records(request.param)


@pytest.fixture(scope="module")
def ground():
    return Records("ground")


def test_fields_of_the_ground_and_lifted_classes_are_distinct_enumerations():
    for record in ("RegisterValues", "CallArguments", "CallStack", "ExecutionState"):
        ground, lifted = cls_of("ground", record).Fields, cls_of("lifted", record).Fields
        assert ground is not lifted and [m.value for m in ground] == [m.value for m in lifted]
        assert (ground.__qualname__, lifted.__qualname__) == (f"Ground{record}.Fields", f"Lifted{record}.Fields")
    assert "has_caller" not in X.GroundCallStack.Fields.__members__


@pytest.mark.parametrize("kind", KINDS)
def test_the_initial_state_of_the_expander(kind):
    expansion = Expansion(kind)
    state = expansion.expander.initial_state()
    dictionaries = registry()
    tag = kind.capitalize()
    assert serialization.serialize(dictionaries, state) == f"{tag}ExecutionState:0"
    frame = state.call_stack
    # Every reference is what serializing the part itself gives, and writes nothing new.
    sizes = [len(table(dictionaries, cls)) for cls in TABLES]
    assert table(dictionaries, cls_of(kind, "ExecutionState")) == [
        {
            "state": serialization.serialize(dictionaries, state.state),
            "program": serialization.serialize(dictionaries, expansion.program),
            "phase": state.phase.name,
            "call_stack": f"{tag}CallStack:0",
        }
    ]
    assert table(dictionaries, cls_of(kind, "CallStack")) == [
        {
            "module": serialization.serialize(dictionaries, frame.module),
            "memory_state": serialization.serialize(dictionaries, frame.memory_state),
            "registers": f"{tag}RegisterValues:0",
            "arguments": f"{tag}CallArguments:0",
            "caller": None,
        }
    ]
    assert table(dictionaries, cls_of(kind, "RegisterValues")) == [NO_REGISTERS]
    assert table(dictionaries, cls_of(kind, "CallArguments")) == [NO_ARGUMENTS]
    assert [len(table(dictionaries, cls)) for cls in TABLES] == sizes
    assert table(dictionaries, duvur.GroundState if kind == "ground" else duvur.LiftedState)[0]["fluent_ground_atoms"]
    assert frame.module.get_name() == expansion.program.get_entry_module().get_name()
    assert serialization.serialize(dictionaries, expansion.expander.initial_state()) == f"{tag}ExecutionState:0"
    assert len(table(dictionaries, cls_of(kind, "ExecutionState"))) == 1


def test_ground_and_lifted_records_share_the_rows_of_their_program_and_modules():
    task = planning_task("blocks4ops", "p3.pddl")
    domain_context = kr.DomainContext(task.domain)
    ground = kr.GroundTaskContext(domain_context, datasets.GroundTaskSearchContext(duvur.GroundSearchTask(duvur.ground(task)), duvur.ExecutionContext()))
    lifted = kr.LiftedTaskContext(domain_context, datasets.LiftedTaskSearchContext(duvur.LiftedSearchTask(task), duvur.ExecutionContext()))
    program = X.dl.ModuleFactory.create_vashe_et_al_icaps2024_program(task.domain, domain_context.ext_repository)
    dictionaries = registry()
    for context, kind in ((ground, "Ground"), (lifted, "Lifted")):
        assert serialization.serialize(dictionaries, getattr(X, kind + "SuccessorExpander")(context, program).initial_state()) == f"{kind}ExecutionState:0"
    rows = [table(dictionaries, getattr(X, kind + "ExecutionState"))[0] for kind in ("Ground", "Lifted")]
    assert rows[0]["program"] == rows[1]["program"] == "ModuleProgram:0"
    assert (rows[0]["state"], rows[1]["state"]) == ("GroundState:0", "LiftedState:0")
    stacks = [table(dictionaries, getattr(X, kind + "CallStack"))[0] for kind in ("Ground", "Lifted")]
    assert stacks[0]["module"] == stacks[1]["module"] and stacks[0]["memory_state"] == stacks[1]["memory_state"]
    assert len(table(dictionaries, X.ModuleProgram)) == 1
    assert len(table(dictionaries, duvur.GroundState)) == len(table(dictionaries, duvur.LiftedState)) == 1


def test_filled_registers_name_their_objects_in_slot_order(records):
    state = records.state(concepts=[None, "b", None, "a"], roles=[None, ("c", "c"), ("a", "b")])
    Object = duvur.formalism.Object
    dictionaries = Dictionaries()
    serialization.register_table(dictionaries, records.cls("RegisterValues"), "registers", "r")
    serialization.register_table(dictionaries, Object, "objects", "o")
    assert serialization.serialize(dictionaries, state.call_stack.registers) == "r0"
    assert table(dictionaries, records.cls("RegisterValues")) == [
        {"concept_values": [None, "o0", None, "o1"], "role_values": [None, ["o2", "o2"], ["o1", "o0"], None]}
    ]
    # A pair of one object twice has one object row.
    assert table(dictionaries, Object) == [{"name": "b"}, {"name": "a"}, {"name": "c"}]


def test_arguments_name_denotation_rows_in_list_order_with_repeats(records):
    concept, role = records.denotation('(c_atomic_state "clear")'), records.denotation('(r_atomic_state "on")')
    boolean, numerical = records.denotation('(b_nonempty (c_atomic_state "holding"))'), records.denotation('(n_count (c_atomic_state "ontable"))')
    other = records.denotation('(c_atomic_state "ontable")')
    state = exec_probe.execution_state(
        records.context, records.program, concepts=[other, concept, other], roles=[role], booleans=[boolean, boolean], numericals=[numerical]
    )
    dictionaries = registry()
    assert serialization.serialize(dictionaries, state.call_stack.arguments) == records.prefix("CallArguments", 0)
    assert table(dictionaries, records.cls("CallArguments")) == [
        {
            "concept_arguments": ["ConceptDenotation:0", "ConceptDenotation:1", "ConceptDenotation:0"],
            "role_arguments": ["RoleDenotation:0"],
            "boolean_arguments": ["BooleanDenotation:0", "BooleanDenotation:0"],
            "numerical_arguments": ["NumericalDenotation:0"],
        }
    ]
    assert serialization.serialize(dictionaries, concept) == "ConceptDenotation:1"
    assert [len(table(dictionaries, cls)) for cls in DENOTATION_CLASSES] == [2, 1, 1, 1]


def test_a_chain_of_callers_is_written_depth_first(records):
    outer = records.state()
    middle = records.state(concepts=["b"], caller=outer.call_stack, memory_state=outer.call_stack.memory_state)
    inner = records.state(concepts=["c"], caller=middle.call_stack)
    dictionaries = registry()
    assert serialization.serialize(dictionaries, inner) == records.prefix("ExecutionState", 0)
    stack = lambda n: records.prefix("CallStack", n)
    registers = lambda n: records.prefix("RegisterValues", n)
    frames = table(dictionaries, records.cls("CallStack"))
    assert [(row["registers"], row["caller"]) for row in frames] == [(registers(0), stack(1)), (registers(1), stack(2)), (registers(2), None)]
    assert table(dictionaries, records.cls("RegisterValues")) == [
        {**NO_REGISTERS, "concept_values": ["Object:2", None, None, None]},
        {**NO_REGISTERS, "concept_values": ["Object:1", None, None, None]},
        NO_REGISTERS,
    ]
    assert table(dictionaries, records.cls("CallArguments")) == [NO_ARGUMENTS]
    # Each frame met again keeps its row; a second frame called by the same caller adds one row.
    assert [serialization.serialize(dictionaries, s.call_stack) for s in (outer, middle, inner)] == [stack(2), stack(1), stack(0)]
    sibling = records.state(concepts=["a"], caller=middle.call_stack)
    assert serialization.serialize(dictionaries, sibling.call_stack) == stack(3)
    assert table(dictionaries, records.cls("CallStack"))[3]["caller"] == stack(1)
    assert len(table(dictionaries, records.cls("CallStack"))) == 4


def test_a_chain_of_a_hundred_thousand_frames(ground):
    # One nested native call per caller would exhaust the native stack well before this depth.
    frame = ground.state().call_stack
    for _ in range(99999):
        frame = ground.state(caller=frame).call_stack
    dictionaries = registry(fields={X.GroundCallStack: ["caller", "registers"]})
    assert serialization.serialize(dictionaries, frame) == "GroundCallStack:0"
    frames = table(dictionaries, X.GroundCallStack)
    assert len(frames) == 100000
    assert frames[:2] == [{"registers": "GroundRegisterValues:0", "caller": f"GroundCallStack:{n}"} for n in (1, 2)]
    assert frames[-1] == {"registers": "GroundRegisterValues:0", "caller": None}
    assert all(row["caller"] == f"GroundCallStack:{n + 1}" for n, row in enumerate(frames[:-1]))
    # Without "caller" a frame's row names no other frame.
    dictionaries = registry(fields={X.GroundCallStack: ["module"]})
    serialization.serialize(dictionaries, frame)
    assert table(dictionaries, X.GroundCallStack) == [{"module": "Module:0"}]


def test_the_phase_alone_needs_no_other_table(records):
    cls = records.cls("ExecutionState")
    for fields in (["phase"], [cls.Fields.phase]):
        dictionaries = Dictionaries()
        serialization.register_table(dictionaries, cls, "states", "s", fields)
        assert serialization.serialize(dictionaries, records.state(phase=X.ExecutionPhase.EXTERNAL)) == "s0"
        assert serialization.serialize(dictionaries, records.state()) == "s1"
        assert table(dictionaries, cls) == [{"phase": "EXTERNAL"}, {"phase": "INTERNAL"}]


def test_a_projection_writes_the_phase_and_the_records_it_returns(ground):
    state = ground.state(phase=X.ExecutionPhase.EXTERNAL)
    project = {X.GroundExecutionState: lambda s: {"phase": s.phase, "frame": s.call_stack, "both": [X.ExecutionPhase.INTERNAL, s.phase]}}
    dictionaries = registry(project=project)
    assert serialization.serialize(dictionaries, state) == "GroundExecutionState:0"
    assert table(dictionaries, X.GroundExecutionState) == [{"phase": "EXTERNAL", "frame": "GroundCallStack:0", "both": ["INTERNAL", "EXTERNAL"]}]
    assert table(dictionaries, duvur.GroundState) == []


def test_each_tag_and_each_task_context_has_its_own_rows():
    one, two = Records("ground"), Records("ground")
    dictionaries = Dictionaries()
    serialization.register_table(dictionaries, X.GroundCallArguments, "arguments", "a")
    # Equal indices in the execution repositories of two task contexts.
    assert [serialization.serialize(dictionaries, r.state().call_stack.arguments) for r in (one, two, one)] == ["a0", "a1", "a0"]
    lifted = Records("lifted").state().call_stack.arguments
    with pytest.raises(
        ValueError,
        match="^" + UNREGISTERED + "zub::View<zub::Index<talvo::kr::ps::ext::CallArguments>, talvo::kr::ps::ext::ExecutionRepository<qel::LiftedTag> >$",
    ):
        serialization.serialize(dictionaries, lifted)
    both = Dictionaries()
    serialization.register_table(both, X.GroundExecutionState, "states", "s")
    with pytest.raises(ValueError, match="^Table names and prefixes must be unique$"):
        serialization.register_table(both, X.LiftedExecutionState, "states", "l")
    serialization.register_table(both, X.LiftedExecutionState, "lifted states", "l")
    assert both.table_names == [("states", "s"), ("lifted states", "l")]


def denotation_of(records, category):
    texts = {
        "Concept": '(c_atomic_state "clear")',
        "Role": '(r_atomic_state "on")',
        "Boolean": '(b_nonempty (c_atomic_state "holding"))',
        "Numerical": '(n_count (c_atomic_state "ontable"))',
    }
    return records.denotation(texts[category])


@pytest.mark.parametrize(
    "missing, make, name",
    [
        (lambda r: r.cls("ExecutionState"), lambda r: r.state(), "talvo::kr::ps::ext::ExecutionState<qel::{Tag}>"),
        (lambda r: r.cls("CallStack"), lambda r: r.state(), "talvo::kr::ps::ext::CallStack"),
        (lambda r: r.cls("RegisterValues"), lambda r: r.state(), "talvo::kr::ps::ext::RegisterValues"),
        (lambda r: X.ModuleProgram, lambda r: r.state(), "talvo::kr::ps::ext::ModuleProgram"),
        (lambda r: X.MemoryState, lambda r: r.state(), "talvo::kr::ps::ext::MemoryState"),
        (lambda r: duvur.formalism.Object, lambda r: r.state(concepts=["a"]), "zub::formalism::Object<qel::formalism::ObjectTag>"),
        (lambda r: duvur.formalism.Object, lambda r: r.state(roles=[None, None, None, ("a", "b")]), "zub::formalism::Object<qel::formalism::ObjectTag>"),
        *(
            (
                lambda r, c=category: getattr(S, c + "Denotation"),
                lambda r, c=category: exec_probe.execution_state(r.context, r.program, **{c.lower() + "s": [denotation_of(r, c)]}),
                f"talvo::kr::dl::semantics::Denotation<talvo::kr::dl::{category}Tag>",
            )
            for category in ("Concept", "Role", "Boolean", "Numerical")
        ),
    ],
)
def test_a_missing_table_fails_the_registry(records, missing, make, name):
    state = make(records)
    dictionaries = registry(skip=[missing(records)])
    with pytest.raises(ValueError, match=UNREGISTERED) as error:
        serialization.serialize(dictionaries, state)
    assert name.format(Tag=records.kind.capitalize() + "Tag") in str(error.value)
    assert (dictionaries.begun, dictionaries.failed) == (True, True)
    with pytest.raises(RuntimeError, match=FAILED):
        serialization.table(dictionaries, records.cls("ExecutionState"))


def test_a_missing_state_table_fails_only_when_the_state_is_written(records):
    state_class = duvur.GroundState if records.kind == "ground" else duvur.LiftedState
    cls = records.cls("ExecutionState")
    dictionaries = registry(skip=[state_class], fields={cls: ["program", "phase", "call_stack"]})
    serialization.serialize(dictionaries, records.state())
    dictionaries = registry(skip=[state_class])
    with pytest.raises(ValueError, match=UNREGISTERED + ".*State.*" + records.kind.capitalize() + "Tag"):
        serialization.serialize(dictionaries, records.state())
    assert dictionaries.failed


def test_empty_argument_lists_need_no_denotation_table(records):
    dictionaries = registry(skip=DENOTATION_CLASSES)
    assert serialization.serialize(dictionaries, records.state().call_stack.arguments) == records.prefix("CallArguments", 0)
    assert table(dictionaries, records.cls("CallArguments")) == [NO_ARGUMENTS]


def test_an_object_that_no_layer_holds(records):
    state = exec_probe.execution_state(records.context, records.program, role_registers=[(0, 4000000)])
    dictionaries = registry()
    with pytest.raises(IndexError, match="^Symbol index not found in any repository layer.$"):
        serialization.serialize(dictionaries, state)
    assert dictionaries.failed
