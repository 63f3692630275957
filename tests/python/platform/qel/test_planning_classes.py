"""The planning classes as other extensions see them: found by native type, copied, extended with `Fields`."""

import _planning_probe
import duvur
import pytest
from planning_helpers import Search, load


def test_every_planning_type_has_a_class():
    assert _planning_probe.missing_types() == []


def test_states_cross_binaries_and_share_their_repository():
    search = Search(load("gripper", "p1.pddl"), "lifted")
    state = search.initial()
    assert _planning_probe.identifying_members(state) == state.identifying_members()
    ground = Search(load("gripper", "p1.pddl"), "ground")
    start = ground.initial()
    before = _planning_probe.repository_use_count(start)
    copies = [ground.repository.get_registered_state(0) for _ in range(3)]
    assert _planning_probe.repository_use_count(start) == before + 3
    del copies
    assert _planning_probe.repository_use_count(start) == before
    with pytest.raises(TypeError):
        _planning_probe.repository_use_count(state)


CLASSES = [
    duvur.formalism.Variable,
    duvur.formalism.GroundFluentAtom,
    duvur.formalism.ActionBinding,
    duvur.formalism.FDRFact,
    duvur.GroundState,
    duvur.LiftedNode,
    duvur.PlanningDomain,
    duvur.GroundPlanningTask,
]


@pytest.mark.parametrize("cls", CLASSES, ids=lambda cls: cls.__name__)
def test_classes_accept_fields_and_name_themselves(cls):
    assert cls.__module__ and cls.__qualname__
    # The `Fields` that the serialization submodule attached is put back.
    attached = cls.__dict__.get("Fields")
    marker = object()
    setattr(cls, "Fields", marker)
    assert cls.__dict__["Fields"] is marker
    if attached is None:
        delattr(cls, "Fields")
    else:
        setattr(cls, "Fields", attached)


def test_formalism_views_of_a_task():
    domain = duvur.PlanningDomain.from_file(str(__import__("planning_helpers").PDDL / "gripper" / "domain.pddl"))
    lifted = load("gripper", "p1.pddl")
    ground = duvur.ground(lifted)
    assert ground.get_task().get_name() == "gripper-1"
    assert lifted.get_task().get_name() == "gripper-1"
    # A domain obtained from a task views its record in the domain's layer, like the domain itself.
    assert lifted.domain.get_domain() == lifted.domain.get_domain()
    assert lifted.domain.get_domain().get_name() == domain.get_domain().get_name() == "gripper"
    # Two parses of one file are two domains.
    assert lifted.domain.get_domain() != domain.get_domain()
    index = duvur.formalism.ObjectIndex(3)
    assert index.value == 3 and index == duvur.formalism.ObjectIndex(3)


def test_the_feature_fixture_fills_every_symbol_store():
    # Catches a formalism type that the export forgets.
    assert _planning_probe.empty_symbol_stores(duvur.ground(load("features", "p1.pddl"))) == []
