"""Registration of the Ext kind classes of `kr.dl.ext.semantics`, apart from the declaration classes of the same names."""

import pytest
from dl_kinds import EXT
from vurevoz._vurevoz import kr

S, E = EXT.semantics, kr.dl.ext


def test_each_family_registers_its_index_then_data_then_view_classes_before_the_categories():
    registered = [name for name in vars(S) if not name.startswith("__")]
    expected = [f"{name}{suffix}" for family in EXT.categories for suffix in ("Index", "Data", "") for name, _ in family]
    assert len(expected) == 165 and registered[:165] == expected
    assert registered[:3] == ["ConceptBotIndex", "ConceptTopIndex", "ConceptAtomicStateStaticIndex"]
    assert registered[registered.index("ConceptArgumentIndex") + 1] == "ConceptBotData"
    positions = {name: registered.index(name) + 1 for name in ("RoleUniversalIndex", "BooleanAtomicStateStaticIndex", "NumericalCountIndex")}
    assert positions == {"RoleUniversalIndex": 79, "BooleanAtomicStateStaticIndex": 133, "NumericalCountIndex": 157}
    assert registered[165] == "ConceptData"


@pytest.mark.parametrize("declaration", EXT.declarations)
def test_reference_kinds_are_not_their_declarations(declaration):
    for suffix in ("Index", "Data", ""):
        assert getattr(S, f"{declaration}{suffix}") is not getattr(E, f"{declaration}{suffix}")
    kind, declared = getattr(S, f"{declaration}Index")(3), getattr(E, f"{declaration}Index")(3)
    assert repr(kind) == repr(declared) and (kind == declared) is False and kind != declared
    with pytest.raises(TypeError):
        kind < declared
    getter = "get_register" if declaration.endswith("Register") else "get_argument"
    data, view = getattr(S, f"{declaration}Data"), getattr(S, declaration)
    module = E.__name__
    assert data.reference.fget.__doc__ == f"(self) -> {module}.{declaration}Index"
    assert data.reference.fset.__doc__ == f"(self, arg: {module}.{declaration}Index, /) -> None"
    assert getattr(view, getter).__doc__ == f"{getter}(self) -> {module}.{declaration}"


def test_kind_classes_differ_from_the_base_classes_of_the_same_names():
    shared = [name for name in EXT.names if hasattr(kr.dl.base.semantics, name)]
    assert len(shared) == 49
    for name in shared:
        for suffix in ("Index", "Data", ""):
            assert getattr(S, f"{name}{suffix}") is not getattr(kr.dl.base.semantics, f"{name}{suffix}")
        assert getattr(S, f"{name}Index")(3) != getattr(kr.dl.base.semantics, f"{name}Index")(3)
