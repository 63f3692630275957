import importlib
import types

import pytest
import vurevoz
from vurevoz import _vurevoz, kr


def test_top_level_submodules_are_created_in_order():
    submodules = [name for name, value in vars(_vurevoz).items() if isinstance(value, types.ModuleType)]
    assert submodules == ["graphs", "datasets", "kr", "serialization"]
    for name in submodules:
        assert getattr(vurevoz, name) is getattr(_vurevoz, name)


@pytest.mark.parametrize(
    "path",
    [
        "kr.dl.base",
        "kr.dl.base.grammar",
        "kr.dl.base.cnf_grammar",
        "kr.dl.base.semantics",
        "kr.dl.ext",
        "kr.dl.ext.semantics",
        "kr.dl.uns",
        "kr.dl.uns.semantics",
        "kr.ps.base",
        "kr.ps.ext",
        "kr.uns",
    ],
)
def test_kr_tree_is_reachable_by_attribute_and_by_import(path):
    module = _vurevoz
    for name in path.split("."):
        module = getattr(module, name)
    assert isinstance(module, types.ModuleType)
    assert importlib.import_module(f"vurevoz.{path}") is module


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
