"""Native types without a table and enumerations: values that always fail the
registry, classes that cannot have a table, and enumerators written as their
names inside projection rows; and equivalence graphs, which are no native type."""

import re

import duvur
import pytest
from planning_helpers import load
from redozurarov.serialization import Dictionaries
from sanitizers import skip_where_the_margin_exceeds_the_smallest_thread
from serialization_helpers import ConceptBot, Object, registry, rows
from vurevoz._vurevoz import datasets, kr, serialization

FAILED = "Serialization failed; create a new dictionary registry"
NOT_A_TABLE = "this native type cannot be registered as a table"
UNREGISTERED = "Unregistered serialization type: "


def state_graph_type(tag):
    return f"talvo::graphs::StaticGraph<talvo::datasets::StateGraphVertexLabel<qel::{tag}>, talvo::datasets::StateGraphEdgeLabel>"


def proof_graph_type(tag, sketch):
    """The static graph type of a sketch (or module-program) proof graph."""
    if sketch:
        return f"talvo::graphs::StaticGraph<talvo::kr::ps::base::SketchProofVertexLabel<qel::{tag}>, talvo::kr::ps::base::SketchProofEdgeLabel>"
    return f"talvo::graphs::StaticGraph<talvo::kr::ps::ext::ModuleProgramProofVertexLabel<qel::{tag}>, talvo::kr::ps::ext::ModuleProgramProofEdgeLabel>"


def planning_task():
    return load("gripper", "p1.pddl")


def search_context(kind):
    task = planning_task()
    if kind == "Ground":
        task = duvur.ground(task)
    search_task = getattr(duvur, f"{kind}SearchTask")(task)
    return getattr(datasets, f"{kind}TaskSearchContext")(search_task, duvur.ExecutionContext())


def ground_state_graph():
    return datasets.generate_ground_state_graph(search_context("Ground"))


@pytest.fixture(scope="module")
def values():
    """A value of each type without a table that Python can make, with the
    type its error names."""
    graph = ground_state_graph()
    task = planning_task()
    ground = duvur.ground(task)
    return [
        (graph.get_forward_graph(), state_graph_type("GroundTag")),
        (graph, state_graph_type("GroundTag")),
        *(
            (getattr(module, f"{tag}{name}ProofGraph")(), proof_graph_type(f"{tag}Tag", module is kr.ps.base))
            for module, name in ((kr.ps.base, "Sketch"), (kr.ps.ext, "ModuleProgram"))
            for tag in ("Ground", "Lifted")
        ),
        (task.domain, "qel::formalism::planning::PlanningDomain"),
        (task, "qel::formalism::planning::PlanningTask<qel::LiftedTag>"),
        (ground, "qel::formalism::planning::PlanningTask<qel::GroundTag>"),
        (duvur.GroundSearchTask(ground), "qel::planning::Task<qel::GroundTag>"),
        (duvur.LiftedSearchTask(task), "qel::planning::Task<qel::LiftedTag>"),
    ]


def test_values_without_a_table_fail_the_registry(values, objects):
    for value, type_name in values:
        for dictionaries in (Dictionaries(), registry((ConceptBot, "c"), (Object, "o"))):
            with pytest.raises(ValueError, match=re.escape(UNREGISTERED + type_name) + "$"):
                serialization.serialize(dictionaries, value)
            assert (dictionaries.begun, dictionaries.failed) == (True, True)
            assert dictionaries.table_names in ([], [("cs", "c"), ("os", "o")])
            for call in (
                lambda: serialization.serialize(dictionaries, objects[0]),
                lambda: serialization.serialize(dictionaries, value),
                lambda: serialization.register_table(dictionaries, Object, "objects", "p"),
                lambda: serialization.table(dictionaries, ConceptBot),
            ):
                with pytest.raises(RuntimeError, match=FAILED):
                    call()


@pytest.mark.parametrize(
    "cls",
    [
        datasets.GroundStaticStateGraph,
        datasets.LiftedAnnotatedStateGraph,
        kr.ps.base.GroundSketchProofGraph,
        kr.ps.base.LiftedSketchProofGraph,
        kr.ps.ext.GroundModuleProgramProofGraph,
        kr.ps.ext.LiftedModuleProgramProofGraph,
        duvur.PlanningDomain,
        duvur.GroundPlanningTask,
        duvur.LiftedSearchTask,
        duvur.GroundLabeledNode,
        duvur.LiftedPlan,
        duvur.formalism.BooleanOperatorKind,
        duvur.formalism.OptimizationDirection,
        kr.ps.ext.ExecutionPhase,
    ],
)
def test_their_classes_cannot_have_a_table(cls):
    dictionaries = Dictionaries()
    with pytest.raises(TypeError, match=NOT_A_TABLE):
        serialization.register_table(dictionaries, cls, "values", "v")
    with pytest.raises(TypeError, match=NOT_A_TABLE):
        serialization.table(dictionaries, cls)
    assert (dictionaries.table_names, dictionaries.begun, dictionaries.failed) == ([], False, False)


@pytest.mark.parametrize(
    "member", [duvur.formalism.BooleanOperatorKind.EQUAL, duvur.formalism.OptimizationDirection.MAXIMIZE, kr.ps.ext.ExecutionPhase.EXTERNAL]
)
def test_enumerators_are_refused_by_serialize(member):
    dictionaries = registry((Object, "o"))
    with pytest.raises(TypeError, match="this native type does not support serialization"):
        serialization.serialize(dictionaries, member)
    assert (dictionaries.begun, dictionaries.failed) == (False, False)


def test_equivalence_graphs_and_their_labels_do_not_serialize(objects):
    """They have no `Fields` and no table, and `serialize` refuses them before it touches the
    registry, which keeps its rows."""
    graph = datasets.generate_ground_equivalence_graph([search_context("Ground")], datasets.EquivalenceGraphGenerationOptions()).graph
    forward = graph.get_forward_graph()
    values = [graph, forward, forward.get_vertex_property(0), forward.get_edge_property(0)]
    dictionaries = registry((Object, "o"))
    assert serialization.serialize(dictionaries, objects[0]) == "o0"
    for value in values:
        with pytest.raises(TypeError, match="^this native type does not support serialization$"):
            serialization.serialize(dictionaries, value)
    for cls in {type(value) for value in values} | {datasets.AnnotatedEquivalenceGraph, datasets.AnnotatedEquivalenceVertexLabel}:
        assert not hasattr(cls, "Fields"), cls
        with pytest.raises(TypeError, match=NOT_A_TABLE):
            serialization.register_table(dictionaries, cls, "values", "v")
    assert (dictionaries.failed, rows(dictionaries, Object)) == (False, [{"name": "b"}])


def test_enumerators_in_projections_become_their_names(objects):
    formalism = duvur.formalism
    result = {
        "comparisons": [formalism.BooleanOperatorKind(value) for value in range(6)],
        "arithmetic": [formalism.ArithmeticOperatorKind(value) for value in range(4)],
        "effects": [formalism.NumericEffectOperatorKind(value) for value in range(5)],
        "direction": {"best": formalism.OptimizationDirection.MAXIMIZE, "number": 1},
        "phases": [kr.ps.ext.ExecutionPhase.INTERNAL, kr.ps.ext.ExecutionPhase(1)],
    }
    dictionaries = Dictionaries()
    serialization.register_table(dictionaries, Object, "objects", "o", project=lambda _: result)
    assert serialization.serialize(dictionaries, objects[0]) == "o0"
    assert rows(dictionaries, Object) == [
        {
            "comparisons": ["=", "!=", "<=", "<", ">=", ">"],
            "arithmetic": ["+", "-", "*", "/"],
            "effects": ["assign", "increase", "decrease", "scale-up", "scale-down"],
            "direction": {"best": "maximize", "number": 1},
            "phases": ["INTERNAL", "EXTERNAL"],
        }
    ]
    assert dictionaries.table_names == [("objects", "o")]


def test_a_graph_in_a_projection_fails_the_whole_call(objects):
    graph = datasets.generate_lifted_state_graph(search_context("Lifted"))
    # The projection sees its own row still being written.
    holder, seen = [], []

    def project(value):
        seen.append(rows(holder[0], Object))
        return {"graph": graph}

    dictionaries = Dictionaries()
    holder.append(dictionaries)
    serialization.register_table(dictionaries, Object, "objects", "o", project=project)
    with pytest.raises(ValueError, match=re.escape(UNREGISTERED + state_graph_type("LiftedTag")) + "$"):
        serialization.serialize(dictionaries, objects[0])
    holder.clear()
    assert (dictionaries.begun, dictionaries.failed) == (True, True)
    assert seen == [[None]]
    assert dictionaries.table_names == [("objects", "o")]


# The child: the error of a sketch serialized into an empty registry, whose type's name runs to
# some 2,400 characters, raised on the main thread and then on a thread of the smallest stack
# Python allows; prints whether both are the same. A name demangled on the caller's stack, which
# takes arrays along the name's length, would end the process.
LONG_NAME_ON_A_SMALL_THREAD = """
import threading
import duvur
from redozurarov.serialization import Dictionaries
from vurevoz._vurevoz import kr, serialization

domain = duvur.PlanningDomain.from_file({domain!r})
sketch = kr.ps.base.dl.SketchFactory.create_gripper_ferolt_et_al_aaai2021(domain, kr.DomainContext(domain).base_repository)


def error():
    try:
        serialization.serialize(Dictionaries(), sketch)
    except ValueError as raised:
        return str(raised)


errors = [error()]
threading.stack_size(32 * 1024)
thread = threading.Thread(target=lambda: errors.append(error()))
thread.start()
thread.join()
print(len(errors[0]), errors[0] == errors[1], errors[0].startswith({expected!r}))
"""


@skip_where_the_margin_exceeds_the_smallest_thread
def test_the_error_of_a_type_of_a_long_name_reads_the_same_on_the_smallest_thread(run_python):
    domain = load("gripper", "p1.pddl").domain.path
    expected = UNREGISTERED + "zub::View<zub::Index<talvo::kr::ps::base::Sketch>, talvo::kr::ps::BasicRepository<"
    result = run_python(LONG_NAME_ON_A_SMALL_THREAD.format(domain=domain, expected=expected))
    assert result.returncode == 0, result.stderr[-2000:]
    length, same, readable = result.stdout.split()
    assert int(length) > 2000 and same == readable == "True", result.stdout
