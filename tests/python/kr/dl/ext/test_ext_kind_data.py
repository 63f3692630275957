"""What the Data classes of the Ext reference kinds add to those of the Base kinds."""

import pytest
from dl_kinds import EXT
from vurevoz._vurevoz import kr

S, E = EXT.semantics, kr.dl.ext


@pytest.mark.parametrize("declaration", EXT.declarations)
def test_reference_records_order_by_their_reference(declaration):
    data_class, reference = getattr(S, f"{declaration}Data"), getattr(E, f"{declaration}Index")
    lesser, greater, unset = data_class(), data_class(), data_class()
    lesser.reference, greater.reference = reference(1), reference(2)
    lesser.index = getattr(S, f"{declaration}Index")(9)
    assert lesser < greater < unset and unset.reference.is_max()
    same = data_class()
    same.reference = reference(1)
    assert same == lesser and not same < lesser
    held = same.reference
    same.reference = reference(5)
    assert held.value() == 5
