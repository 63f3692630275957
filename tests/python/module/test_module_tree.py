import importlib
import types

import duvur
import pytest
import vurevoz
from vurevoz import _vurevoz, kr


def test_top_level_submodules_are_created_in_order():
    submodules = [name for name, value in vars(_vurevoz).items() if isinstance(value, types.ModuleType)]
    assert submodules == ["graphs", "datasets", "kr", "serialization"]
    for name in submodules:
        assert getattr(vurevoz, name) is getattr(_vurevoz, name)


@pytest.mark.parametrize(
    "name",
    [
        "vurevoz.kr.dl.base",
        "vurevoz.kr.dl.base.grammar",
        "vurevoz.kr.dl.base.cnf_grammar",
        "vurevoz.kr.dl.base.semantics",
        "vurevoz.kr.dl.ext",
        "vurevoz.kr.dl.ext.semantics",
        "vurevoz.kr.dl.uns",
        "vurevoz.kr.dl.uns.semantics",
        "vurevoz.kr.ps.base",
        "vurevoz.kr.ps.ext",
        "vurevoz.kr.uns",
        "duvur.formalism",
        "redozurarov.diagnostics",
        "redozurarov.serialization",
        "redozurarov.serialization.table",
    ],
)
def test_nested_modules_are_reachable_by_attribute_and_by_import(name):
    imported = importlib.import_module(name)
    top, *path = name.split(".")
    module = importlib.import_module(top)
    for attribute in path:
        module = getattr(module, attribute)
    assert isinstance(module, types.ModuleType)
    assert imported is module


def public_nested_modules(module, name):
    """(dotted name, module) of every module reached from `module` through public attributes."""
    for attribute, value in vars(module).items():
        if isinstance(value, types.ModuleType) and not attribute.startswith("_"):
            yield f"{name}.{attribute}", value
            yield from public_nested_modules(value, f"{name}.{attribute}")


@pytest.mark.parametrize("package", ["vurevoz", "duvur", "redozurarov"])
def test_every_module_reached_by_attribute_imports_by_its_dotted_name(package):
    nested = list(public_nested_modules(importlib.import_module(package), package))
    assert nested
    for name, module in nested:
        assert importlib.import_module(name) is module, name


def test_names_import_from_a_nested_module_by_its_dotted_name():
    from duvur.formalism import Object

    assert Object is duvur.formalism.Object


def test_kr_children_come_in_order():
    children = [name for name in vars(kr) if not name.startswith("__")]
    exceptions = ["SemanticError", "ParseError", "UndefinedSymbolError", "DuplicateDefinitionError", "ArityMismatchError", "InvalidExpressionError"]
    assert children[: len(exceptions)] == exceptions
    assert [name for name in children if name in ("dl", "ps", "uns")] == ["dl", "ps", "uns"]
    assert children.index("InvalidExpressionError") < children.index("dl")


def test_ext_constructor_repository_is_a_class_of_kr_dl_ext():
    repository = kr.dl.ext.ConstructorRepository
    assert isinstance(repository, type)
    assert repository.__module__.endswith("kr.dl.ext")
