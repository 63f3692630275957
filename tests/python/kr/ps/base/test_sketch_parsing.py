"""`parse_sketch`, `SketchSpecification` and `SketchFactory` of `kr.ps.base.dl`."""

import gc

import duvur
import pytest
from planning_helpers import PDDL
from sketch_helpers import D, fresh_repository, sketch_setting
from vurevoz._vurevoz import kr

F = D.SketchFactory
EMPTY = "(:sketch\n    (:features\n    )\n    (:rules\n    )\n)\n"

# (reference sketch, name in the creators' names and fixture domain, fixture problem)
REFERENCES = [
    (D.SketchSpecification.GRIPPER_FEROLT_ET_AL_AAAI2021, "gripper", "p1.pddl"),
    (D.SketchSpecification.BLOCKS3OPS_FEROLT_ET_AL_AAAI2021, "blocks3ops", "p3.pddl"),
    (D.SketchSpecification.SPANNER_FEROLT_ET_AL_AAAI2021, "spanner", "p1.pddl"),
    (D.SketchSpecification.DELIVERY_FEROLT_ET_AL_AAAI2021, "delivery", "p1.pddl"),
]


def test_reference_enumeration_and_factory_members():
    assert [(m.name, m.value) for m in D.SketchSpecification] == [
        ("GRIPPER_FEROLT_ET_AL_AAAI2021", 0),
        ("BLOCKS3OPS_FEROLT_ET_AL_AAAI2021", 1),
        ("SPANNER_FEROLT_ET_AL_AAAI2021", 2),
        ("DELIVERY_FEROLT_ET_AL_AAAI2021", 3),
    ]
    with pytest.raises(TypeError):
        F()
    names = ["gripper", "blocks3ops", "spanner", "delivery"]
    expected = ["create_empty", "create_empty_description", "create", "create_description"]
    expected += [f"create_{n}_ferolt_et_al_aaai2021" for n in names] + [f"create_{n}_ferolt_et_al_aaai2021_description" for n in names]
    assert [n for n in vars(F) if not n.startswith("_")] == expected
    public = [n for n in vars(D) if not n.startswith("_")]
    assert public[public.index("LiftedEvaluationContext") + 1 :][:3] == ["parse_sketch", "SketchSpecification", "SketchFactory"]
    assert (
        D.parse_sketch.__doc__.splitlines()[0]
        == "parse_sketch(description: str, domain: duvur._duvur.PlanningDomain, repository: vurevoz._vurevoz.kr.ps.base.Repository) -> vurevoz._vurevoz.kr.ps.base.Sketch"
    )


def test_the_empty_sketch_needs_no_domain():
    _, repository = sketch_setting()
    assert str(F.create_empty(repository)) == F.create_empty_description() == EMPTY
    assert F.create_empty(repository=repository) == F.create_empty(repository)


@pytest.mark.parametrize(("reference", "name", "problem"), REFERENCES)
def test_reference_sketches(reference, name, problem):
    planning_domain, repository = sketch_setting(name, problem)
    description = F.create_description(reference)
    assert description == getattr(F, f"create_{name}_ferolt_et_al_aaai2021_description")()
    created = F.create(reference, planning_domain, repository)
    assert created == getattr(F, f"create_{name}_ferolt_et_al_aaai2021")(planning_domain, repository)
    assert created == D.parse_sketch(description, planning_domain, repository)
    assert str(created) == description
    assert created.get_rules()


def test_a_reference_on_a_domain_without_its_predicates():
    planning_domain, repository = sketch_setting("blocks3ops", "p3.pddl")
    with pytest.raises(kr.UndefinedSymbolError):
        F.create_gripper_ferolt_et_al_aaai2021(planning_domain, repository)
    with pytest.raises(kr.UndefinedSymbolError):
        F.create(D.SketchSpecification.SPANNER_FEROLT_ET_AL_AAAI2021, planning_domain, repository)
    assert (
        str(F.create_blocks3ops_ferolt_et_al_aaai2021(domain=planning_domain, repository=repository)) == F.create_blocks3ops_ferolt_et_al_aaai2021_description()
    )


def test_the_domain_must_lie_in_the_repository_layers():
    alone = duvur.PlanningDomain.from_file(str(PDDL / "gripper" / "domain.pddl"))
    from_task = duvur.LiftedPlanningTask.from_file(alone, str(PDDL / "gripper" / "p1.pddl")).domain
    description = F.create_gripper_ferolt_et_al_aaai2021_description()
    for other in (sketch_setting()[0], duvur.PlanningDomain.from_file(str(PDDL / "gripper" / "domain.pddl"))):
        with pytest.raises(ValueError, match="^The constructor repository was made for another PlanningDomain object than the domain given"):
            D.parse_sketch(description, other, fresh_repository(from_task))
    with pytest.raises(ValueError, match="^The constructor repository was made for another PlanningDomain object than the domain given"):
        F.create_gripper_ferolt_et_al_aaai2021(sketch_setting()[0], fresh_repository(alone))
    # The domain handle of a task's domain lies in the domain's own layer, a parent of the task's.
    assert str(D.parse_sketch(description, alone, fresh_repository(from_task))) == description
    assert str(F.create_gripper_ferolt_et_al_aaai2021(from_task, fresh_repository(alone))) == description


def test_arguments_are_refused_before_any_call():
    planning_domain, repository = sketch_setting()
    description = F.create_gripper_ferolt_et_al_aaai2021_description()
    uns = kr.DomainContext(planning_domain).uns_repository
    for arguments in (
        (description.encode(), planning_domain, repository),
        (None, planning_domain, repository),
        (description, None, repository),
        (description, planning_domain, None),
        (description, planning_domain.get_domain(), repository),
        (description, planning_domain, uns),
    ):
        with pytest.raises(TypeError):
            D.parse_sketch(*arguments)
    for call in (lambda: F.create(None, planning_domain, repository), lambda: F.create_empty(uns)):
        with pytest.raises(TypeError):
            call()
    assert D.parse_sketch(description=description, domain=planning_domain, repository=repository) == F.create_gripper_ferolt_et_al_aaai2021(
        planning_domain, repository
    )


def test_results_keep_the_repository_alive():
    planning_domain, repository = sketch_setting()
    sketches = [
        D.parse_sketch(F.create_gripper_ferolt_et_al_aaai2021_description(), planning_domain, repository),
        F.create_empty(repository),
        F.create(D.SketchSpecification.GRIPPER_FEROLT_ET_AL_AAAI2021, planning_domain, repository),
        F.create_gripper_ferolt_et_al_aaai2021(planning_domain, repository),
    ]
    texts = [str(s) for s in sketches]
    del repository
    gc.collect()
    assert [str(s) for s in sketches] == texts
