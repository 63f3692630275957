"""The `serialization` submodule: its attributes in order, `NativeT`, and the
signature texts of `register_table`, `serialize` and `table`."""

import typing

from serialization_helpers import (
    BASE_CLASSES,
    BASE_POLICY_TABLES,
    DENOTATION_CLASSES,
    EXECUTION_TABLES,
    EXT_CLASSES,
    EXT_MODULE_TABLES,
    EXT_POLICY_TABLES,
    LABEL_TABLES,
    PLANNING_TABLES,
    TABLE_CLASSES,
    UNS_CLASSES,
    UNS_POLICY_TABLES,
)
from vurevoz._vurevoz import serialization

TYPED = (
    "def register_table(dictionaries: redozurarov.serialization.Dictionaries, native_type: type[{0}], name: str, prefix: str, "
    "fields: collections.abc.Sequence[{0}.Fields | str] | None = None, "
    "project: collections.abc.Callable[[{0}], dict[str, object]] | None = None) -> None"
)
GENERIC = (
    "def register_table(dictionaries: redozurarov.serialization.Dictionaries, native_type: type[NativeT], name: str, prefix: str, "
    "fields: collections.abc.Sequence[str] | None = None, project: collections.abc.Callable[[NativeT], dict[str, object]] | None = None) -> None"
)


def signatures(function):
    return [signature for signature, _, _ in function.__nb_signature__]


def test_attributes_in_order_and_the_type_variable():
    assert [name for name in vars(serialization) if not name.startswith("__")] == ["NativeT", "register_table", "serialize", "table"]
    native_t = serialization.NativeT
    assert isinstance(native_t, typing.TypeVar)
    assert (native_t.__name__, native_t.__bound__, native_t.__constraints__) == ("NativeT", None, ())


def test_register_table_has_one_typed_overload_per_table_type_then_the_generic_one():
    names = [f"{cls.__module__}.{cls.__qualname__}" for cls in TABLE_CLASSES]
    base = [f"vurevoz._vurevoz.kr.dl.base.semantics.{cls.__name__}" for cls in BASE_CLASSES]
    ext = [f"vurevoz._vurevoz.kr.dl.ext.semantics.{cls.__name__}" for cls, _ in EXT_CLASSES[:-6]]
    ext += [f"vurevoz._vurevoz.kr.dl.ext.{cls.__name__}" for cls, _ in EXT_CLASSES[-6:]]
    uns = [f"vurevoz._vurevoz.kr.dl.uns.semantics.{cls.__name__}" for cls, _ in UNS_CLASSES]
    denotations = [f"vurevoz._vurevoz.kr.dl.base.semantics.{cls.__name__}" for cls in DENOTATION_CLASSES]
    policies = [
        f"vurevoz._vurevoz.kr.ps.base{'' if cls.__name__ in ('ConditionVariant', 'EffectVariant', 'Rule', 'Sketch') else '.dl'}.{cls.__name__}"
        for cls, _ in BASE_POLICY_TABLES
    ]
    policies += [
        f"vurevoz._vurevoz.kr.ps.ext{'' if cls.__name__ in ('ConditionVariant', 'EffectVariant') else '.dl'}.{cls.__name__}" for cls, _ in EXT_POLICY_TABLES
    ]
    policies += [f"vurevoz._vurevoz.kr.ps.ext.{cls.__name__}" for cls, _ in EXT_MODULE_TABLES]
    policies += [f"vurevoz._vurevoz.kr.uns{'' if cls.__name__.startswith('Classifier') else '.dl'}.{cls.__name__}" for cls, _ in UNS_POLICY_TABLES]
    policies += [f"vurevoz._vurevoz.kr.ps.ext.{cls.__name__}" for cls, _ in EXECUTION_TABLES]
    label_modules = {"SketchProof": "kr.ps.base", "ModuleProgramProof": "kr.ps.ext"}
    module_of = lambda name: next((module for kind, module in label_modules.items() if kind in name), "datasets")
    labels = [f"vurevoz._vurevoz.{module_of(cls.__name__)}.{cls.__name__}" for cls, _ in LABEL_TABLES]
    formalism = [f"duvur._duvur.formalism.{name}" for name, _ in PLANNING_TABLES]
    planning = [f"duvur._duvur.{name}" for name in ("GroundState", "LiftedState", "GroundNode", "LiftedNode")]
    assert names == base + ext + uns + denotations + policies + labels + formalism + planning
    assert signatures(serialization.register_table) == [TYPED.format(name) for name in names] + [GENERIC]


def test_serialize_and_table_signatures():
    assert signatures(serialization.serialize) == ["def serialize(dictionaries: redozurarov.serialization.Dictionaries, value: object) -> str"]
    doc = serialization.serialize.__doc__.splitlines()
    assert doc[0] == "serialize(dictionaries: redozurarov.serialization.Dictionaries, value: object) -> str"
    assert "ConceptFeature, RoleFeature, BooleanFeature or NumericalFeature table" in serialization.serialize.__doc__
    assert signatures(serialization.table) == [
        "def table(dictionaries: redozurarov.serialization.Dictionaries, native_type: type) -> list[redozurarov.serialization.table.Row]"
    ]


def test_a_missing_class_ends_the_import_with_an_import_error_naming_the_type(run_python):
    # A stand-in `duvur` that registers no class: the object view has none.
    result = run_python(
        """
        import importlib.util, pathlib, sys, types
        sys.modules["duvur"] = types.ModuleType("duvur")
        path = next(pathlib.Path(importlib.util.find_spec("vurevoz").origin).parent.glob("_vurevoz*.so"))
        spec = importlib.util.spec_from_file_location("_vurevoz", path)
        try:
            spec.loader.exec_module(importlib.util.module_from_spec(spec))
        except ImportError as error:
            print(error)
        """
    )
    message = result.stdout.strip()
    assert message.startswith("No Python class is registered for the native type "), result.stderr
    assert "formalism" in message and "Object" in message
