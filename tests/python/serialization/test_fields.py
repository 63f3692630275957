"""`Fields` on every dispatched native class: members from the type's columns,
names tying them to their class, their use in `register_table`, and classes
that hold or inherit `Fields` before the extension is imported."""

import enum

import duvur
import pytest
from redozurarov.serialization import Dictionaries
from serialization_helpers import (
    BASE_CLASSES,
    BASE_COLUMNS,
    BASE_POLICY_TABLES,
    DENOTATION_CLASSES,
    DENOTATION_COLUMNS,
    EXECUTION_TABLES,
    EXT_CLASSES,
    EXT_MODULE_TABLES,
    EXT_POLICY_TABLES,
    LABEL_TABLES,
    NODE_TABLES,
    PLANNING_TABLES,
    STATE_TABLES,
    UNS_CLASSES,
    UNS_POLICY_TABLES,
    Object,
    rows,
)
from vurevoz._vurevoz import datasets, kr, serialization

# Every class of the dispatch list in list order, with its columns.
GRAPH_COLUMNS = ["vertices", "edges"]
PLAN_COLUMNS = ["start_node", "labeled_succ_nodes", "length", "cost"]
DISPATCHED = [
    *((cls, BASE_COLUMNS[cls.__name__]) for cls in BASE_CLASSES),
    *EXT_CLASSES,
    *UNS_CLASSES,
    *zip(DENOTATION_CLASSES, DENOTATION_COLUMNS),
    *BASE_POLICY_TABLES,
    *EXT_POLICY_TABLES,
    *EXT_MODULE_TABLES,
    *UNS_POLICY_TABLES,
    *EXECUTION_TABLES,
    *LABEL_TABLES,
    (datasets.GroundStaticStateGraph, GRAPH_COLUMNS),
    (datasets.GroundStateGraph, GRAPH_COLUMNS),
    (datasets.GroundStaticAnnotatedStateGraph, GRAPH_COLUMNS),
    (datasets.GroundAnnotatedStateGraph, GRAPH_COLUMNS),
    (kr.ps.base.GroundSketchProofGraph, GRAPH_COLUMNS),
    (kr.ps.ext.GroundModuleProgramProofGraph, GRAPH_COLUMNS),
    (datasets.LiftedStaticStateGraph, GRAPH_COLUMNS),
    (datasets.LiftedStateGraph, GRAPH_COLUMNS),
    (datasets.LiftedStaticAnnotatedStateGraph, GRAPH_COLUMNS),
    (datasets.LiftedAnnotatedStateGraph, GRAPH_COLUMNS),
    (kr.ps.base.LiftedSketchProofGraph, GRAPH_COLUMNS),
    (kr.ps.ext.LiftedModuleProgramProofGraph, GRAPH_COLUMNS),
    *[(getattr(duvur.formalism, name), columns) for name, columns in PLANNING_TABLES],
    *STATE_TABLES,
    (duvur.PlanningDomain, ["domain", "path"]),
    (duvur.LiftedPlanningTask, ["task", "domain", "path"]),
    (duvur.GroundPlanningTask, ["task", "domain", "path"]),
    (duvur.GroundSearchTask, ["formalism_task"]),
    (duvur.LiftedSearchTask, ["formalism_task"]),
    *NODE_TABLES,
    (duvur.GroundLabeledNode, ["label", "node"]),
    (duvur.LiftedLabeledNode, ["label", "node"]),
    (duvur.GroundPlan, PLAN_COLUMNS),
    (duvur.LiftedPlan, PLAN_COLUMNS),
]
ENUMERATIONS = [
    duvur.formalism.BooleanOperatorKind,
    duvur.formalism.ArithmeticOperatorKind,
    duvur.formalism.NumericEffectOperatorKind,
    duvur.formalism.OptimizationDirection,
    kr.ps.ext.ExecutionPhase,
]


@pytest.mark.parametrize("cls, columns", DISPATCHED, ids=lambda item: getattr(item, "__qualname__", ""))
def test_each_class_has_its_own_fields_of_its_columns(cls, columns):
    fields = vars(cls)["Fields"]
    assert issubclass(fields, enum.Enum) and not issubclass(fields, (str, int))
    assert fields.__name__ == "Fields"
    assert fields.__qualname__ == cls.__qualname__ + ".Fields"
    assert fields.__module__ is cls.__module__
    assert [member.name for member in fields] == columns
    assert [member.value for member in fields] == columns
    for name in columns:
        assert fields(name) is fields[name] is getattr(fields, name)


def test_enumerations_get_no_fields():
    for cls in ENUMERATIONS:
        assert "Fields" not in vars(cls)


def test_fields_members_select_columns_of_their_own_class(objects):
    dictionaries = Dictionaries()
    serialization.register_table(dictionaries, Object, "objects", "o", fields=[Object.Fields.name, "name", Object.Fields.name])
    serialization.serialize(dictionaries, objects[0])
    assert rows(dictionaries, Object) == [{"name": "b"}]
    for foreign in (duvur.PlanningDomain.Fields.domain, datasets.GroundStateGraph.Fields.edges, 1):
        with pytest.raises(TypeError, match="fields must contain strings or members of native_type.Fields"):
            serialization.register_table(Dictionaries(), Object, "objects", "o", fields=["name", foreign])


def test_fields_already_in_a_class_namespace_are_kept(run_python):
    # Set on the planning package's classes before the extension is imported.
    result = run_python(
        """
        import duvur
        duvur.PlanningDomain.Fields = None
        duvur.GroundPlanningTask.Fields = "kept"
        from vurevoz._vurevoz import serialization
        print(duvur.PlanningDomain.Fields, duvur.GroundPlanningTask.Fields, *duvur.LiftedPlanningTask.Fields.__members__)
        """
    )
    assert result.stdout.split() == ["None", "kept", "task", "domain", "path"], result.stderr


def test_a_failing_attachment_ends_the_import(run_python):
    # Each `Fields` is made by enum's functional API, `enum.Enum("Fields", members, ...)`, which
    # its metaclass's `__call__` serves; `enum.Enum` itself stays, as the enum module reads it too.
    result = run_python(
        """
        import enum
        functional = type(enum.Enum).__call__
        def call(cls, value, *args, **kwargs):
            if value == "Fields":
                raise LookupError("no Fields")
            return functional(cls, value, *args, **kwargs)
        type(enum.Enum).__call__ = call
        try:
            import vurevoz
        except ImportError as error:
            print(error, "|", repr(error.__cause__))
        """
    )
    assert result.stdout.strip() == "Encountered an error while initializing the extension. | LookupError('no Fields')", result.stderr
