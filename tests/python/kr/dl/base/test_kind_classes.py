"""Registration of the Base kind classes of `kr.dl.base.semantics`."""

from base_kinds import FAMILIES, NAMES, S


def test_each_family_registers_its_index_then_data_then_view_classes_before_the_categories():
    kind_classes = {f"{name}{suffix}" for name in NAMES for suffix in ("Index", "Data", "")}
    registered = [name for name in vars(S) if name in kind_classes]
    expected = [f"{name}{suffix}" for family in FAMILIES for suffix in ("Index", "Data", "") for name, _ in family]
    assert len(expected) == 147 and registered == expected
    module_order = list(vars(S))
    assert module_order.index("NumericalDistance") < module_order.index("ConceptIndex")
