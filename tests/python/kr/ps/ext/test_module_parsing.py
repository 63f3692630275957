"""`ModuleSpecification`, `ModuleFactory`, `parse_module`, `parse_module_program` and `parse_modules` of `kr.ps.ext.dl`."""

import gc

import duvur
import pytest
from module_helpers import XD, fresh_repository, module, module_setting
from planning_helpers import PDDL
from sketch_helpers import sketch_setting
from vurevoz._vurevoz import kr

F = XD.ModuleFactory
S = XD.ModuleSpecification
NAMES = ["on", "on_table", "tower", "blocks"]
EMPTY = "(:module\n    (:symbol empty)\n    (:arguments)\n    (:registers)\n    (:entry m0)\n    (:memory m0)\n    (:features\n    )\n    (:rules\n    )\n)"


def test_enumeration_factory_and_function_order():
    assert [(m.name, m.value) for m in S] == [
        ("ON_VASHE_ET_AL_ICAPS2024", 0),
        ("ON_TABLE_VASHE_ET_AL_ICAPS2024", 1),
        ("TOWER_VASHE_ET_AL_ICAPS2024", 2),
        ("BLOCKS_VASHE_ET_AL_ICAPS2024", 3),
    ]
    assert S.TOWER_VASHE_ET_AL_ICAPS2024.value == 2
    assert (S.TOWER_VASHE_ET_AL_ICAPS2024 == 2) is False
    with pytest.raises(TypeError):
        F()
    expected = [
        "create_empty",
        "create",
        "create_empty_description",
        "create_description",
        "create_vashe_et_al_icaps2024_modules",
        "create_vashe_et_al_icaps2024_descriptions",
        "create_vashe_et_al_icaps2024_program_description",
        "create_vashe_et_al_icaps2024_program",
    ]
    expected += [f"create_{n}_vashe_et_al_icaps2024" for n in NAMES] + [f"create_{n}_vashe_et_al_icaps2024_description" for n in NAMES]
    assert [n for n in vars(F) if not n.startswith("_")] == expected
    public = [n for n in vars(XD) if not n.startswith("_")]
    after_effects = public[public.index("UnchangedNumericalEffect") + 1 :]
    assert after_effects[:5] == ["ModuleSpecification", "ModuleFactory", "parse_module", "parse_module_program", "parse_modules"]


def signature(function):
    return function.__nb_signature__[0][0]


def test_signatures():
    x = "vurevoz._vurevoz.kr.ps.ext"
    domain = "domain: duvur._duvur.PlanningDomain"
    repository = f"repository: {x}.Repository"
    assert signature(XD.parse_module) == f"def parse_module(description: str, {domain}, {repository}) -> {x}.Module"
    assert signature(XD.parse_module_program) == f"def parse_module_program(description: str, {domain}, {repository}) -> {x}.ModuleProgram"
    assert signature(XD.parse_modules) == f"def parse_modules(descriptions: collections.abc.Sequence[str], {domain}, {repository}) -> list[{x}.Module]"
    assert signature(F.create_empty) == f"def create_empty({repository}) -> {x}.Module"
    assert signature(F.create) == f"def create(specification: {x}.dl.ModuleSpecification, {domain}, {repository}) -> {x}.Module"
    assert signature(F.create_description) == f"def create_description(specification: {x}.dl.ModuleSpecification) -> str"
    assert signature(F.create_vashe_et_al_icaps2024_modules) == f"def create_vashe_et_al_icaps2024_modules({domain}, {repository}) -> list[{x}.Module]"
    assert signature(F.create_vashe_et_al_icaps2024_descriptions) == "def create_vashe_et_al_icaps2024_descriptions() -> list[str]"
    assert signature(F.create_vashe_et_al_icaps2024_program) == f"def create_vashe_et_al_icaps2024_program({domain}, {repository}) -> {x}.ModuleProgram"


def test_arguments_are_refused_before_any_call():
    planning_domain, repository = module_setting()
    text = module()
    base_repository = sketch_setting()[1]
    for arguments in (
        (text.encode(), planning_domain, repository),
        (None, planning_domain, repository),
        (text, None, repository),
        (text, planning_domain.get_domain(), repository),
        (text, planning_domain, None),
        (text, planning_domain, base_repository),
    ):
        with pytest.raises(TypeError):
            XD.parse_module(*arguments)
        with pytest.raises(TypeError):
            XD.parse_module_program(*arguments)
    for descriptions in ([text, b"x"], [text, None], text.encode(), None):
        with pytest.raises(TypeError):
            XD.parse_modules(descriptions, planning_domain, repository)
    for call in (
        lambda: F.create(None, planning_domain, repository),
        lambda: F.create_empty(base_repository),
        lambda: F.create_vashe_et_al_icaps2024_program(None, repository),
    ):
        with pytest.raises(TypeError):
            call()
    assert XD.parse_modules([], planning_domain, repository) == []
    assert (
        XD.parse_modules(descriptions=(text, text), domain=planning_domain, repository=repository)
        == [XD.parse_module(description=text, domain=planning_domain, repository=repository)] * 2
    )


def test_results_keep_the_repository_alive():
    planning_domain, repository = module_setting()
    results = [
        XD.parse_module(module(), planning_domain, repository),
        F.create_empty(repository),
        F.create(S.ON_VASHE_ET_AL_ICAPS2024, planning_domain, repository),
        F.create_on_table_vashe_et_al_icaps2024(planning_domain, repository),
        F.create_vashe_et_al_icaps2024_program(planning_domain, repository),
        XD.parse_module_program(F.create_vashe_et_al_icaps2024_program_description(), planning_domain, repository),
    ]
    results += XD.parse_modules([module()], planning_domain, repository) + F.create_vashe_et_al_icaps2024_modules(planning_domain, repository)
    texts = [str(r) for r in results]
    del repository
    gc.collect()
    assert [str(r) for r in results] == texts


def test_the_empty_module_needs_no_domain():
    _, repository = module_setting()
    assert F.create_empty_description() == EMPTY
    assert str(F.create_empty(repository)) == EMPTY
    assert F.create_empty(repository=repository) == F.create_empty(repository)


def untyped_blocks(tmp_path):
    """The blocks domain with an arm, without types."""
    text = (PDDL / "blocks4ops" / "domain.pddl").read_text()
    text = text.replace("(:requirements :strips :typing)", "(:requirements :strips)").replace("  (:types block)\n", "").replace(" - block", "")
    path = tmp_path / "domain.pddl"
    path.write_text(text)
    return duvur.PlanningDomain.from_file(str(path))


@pytest.mark.parametrize("typed", [True, False])
def test_reference_modules_and_program(typed, tmp_path):
    if typed:
        planning_domain, repository = module_setting()
    else:
        planning_domain = untyped_blocks(tmp_path)
        repository = fresh_repository(planning_domain)
    descriptions = F.create_vashe_et_al_icaps2024_descriptions()
    modules = F.create_vashe_et_al_icaps2024_modules(planning_domain, repository)
    assert [m.get_name() for m in modules] == NAMES
    for member, name, description, created in zip(S, NAMES, descriptions, modules):
        assert F.create_description(member) == getattr(F, f"create_{name}_vashe_et_al_icaps2024_description")() == description
        assert F.create(member, planning_domain, repository) == getattr(F, f"create_{name}_vashe_et_al_icaps2024")(planning_domain, repository) == created
        assert XD.parse_module(description, planning_domain, repository) == created
        assert str(getattr(F, f"create_{name}_vashe_et_al_icaps2024")(planning_domain, fresh_repository(planning_domain))) == description
    program = F.create_vashe_et_al_icaps2024_program(planning_domain, repository)
    assert program.get_entry_module().get_name() == "blocks"
    assert program.get_modules() == modules
    program_description = F.create_vashe_et_al_icaps2024_program_description()
    assert XD.parse_module_program(program_description, planning_domain, repository) == program
    assert str(F.create_vashe_et_al_icaps2024_program(planning_domain, fresh_repository(planning_domain))) == program_description
    callees = {
        v.get_variant().get_callee().get_name() for m in modules for g in m.get_memory_transitions() for v in g if type(v.get_variant()).__name__ == "CallRule"
    }
    assert callees == {"on", "on_table", "tower"}


def test_references_need_the_blocks_predicates_and_actions():
    planning_domain, repository = module_setting("gripper", "p1.pddl")
    for call in (
        lambda: F.create_on_vashe_et_al_icaps2024(planning_domain, repository),
        lambda: F.create(S.BLOCKS_VASHE_ET_AL_ICAPS2024, planning_domain, repository),
        lambda: F.create_vashe_et_al_icaps2024_modules(planning_domain, repository),
        lambda: F.create_vashe_et_al_icaps2024_program(planning_domain, repository),
    ):
        with pytest.raises(kr.UndefinedSymbolError):
            call()
    assert str(F.create_empty(repository)) == EMPTY
