"""The category classes of `kr.dl.ext.semantics`: Data and view classes of concepts, roles, booleans and numericals."""

import gc

import dl_probes as probe
import pytest
from dl_helpers import base_repository, check_category_data_class, declare, ext_repository, view_hash
from vurevoz._vurevoz import kr

E = kr.dl.ext
S = kr.dl.ext.semantics
CATEGORIES = ["Concept", "Role", "Boolean", "Numerical"]
SAMPLES = {"Concept": "(c_top)", "Role": "(r_universal)", "Boolean": "(b_nonempty (c_top))", "Numerical": "(n_count (c_top))"}


def test_registration_order():
    # After the 165 classes of the kinds.
    assert [name for name in vars(S) if not name.startswith("__")][165:] == [
        *(f"{c}Data" for c in CATEGORIES),
        "Concept",
        "syntactic_complexity",
        "Role",
        "Boolean",
        "Numerical",
        "GroundEvaluationContext",
        "LiftedEvaluationContext",
    ]
    overloads = [line for line in S.syntactic_complexity.__doc__.splitlines() if line]
    assert [line.split(": ")[1].split(")")[0] for line in overloads] == [f"vurevoz._vurevoz.kr.dl.ext.semantics.{c}" for c in CATEGORIES]
    for category in CATEGORIES:
        members = [
            name
            for name in vars(getattr(S, category))
            # `Fields` comes from the serialization submodule.
            if not name.startswith("__") and name != "Fields" or name in {"__str__", "__repr__", "__eq__", "__lt__", "__le__", "__gt__", "__ge__", "__hash__"}
        ]
        assert members == ["get_index", "__str__", "__repr__", "__hash__", "__eq__", "__lt__", "__le__", "__gt__", "__ge__", "evaluate", "syntactic_complexity"]
    overloads = [line for line in S.Concept.evaluate.__doc__.splitlines() if line.startswith("evaluate(")]
    assert [line.split("context: ")[1].split(")")[0].rsplit(".", 1)[1] for line in overloads] == ["GroundEvaluationContext", "LiftedEvaluationContext"]


@pytest.mark.parametrize("category", CATEGORIES)
def test_data_classes_hold_a_constructor_index_and_an_empty_record(category):
    index_class = getattr(E, f"{category}ConstructorIndex")
    check_category_data_class(getattr(S, f"{category}Data"), index_class, getattr(kr.dl.base.semantics, f"{category}Index"))
    with pytest.raises(TypeError):
        getattr(S, f"{category}Data")().index = E.ConceptArgumentIndex(3)


@pytest.mark.parametrize("category", CATEGORIES)
def test_views_compare_and_hash_by_index_and_repository_identity(category):
    first, second = ext_repository(), ext_repository()
    a, b = probe.parse_ext(SAMPLES[category], first), probe.parse_ext(SAMPLES[category], second)
    view_class = getattr(S, category)
    assert type(a) is view_class and view_class is not getattr(kr.dl.base.semantics, category)
    with pytest.raises(TypeError):
        view_class()
    assert a == probe.parse_ext(SAMPLES[category], first) and type(a.get_index()) is getattr(E, f"{category}ConstructorIndex")
    assert a.get_index() == b.get_index() and a != b
    assert (a < b) == (first.get_index() < second.get_index())
    for view, repository in ((a, first), (b, second)):
        assert hash(view) == view_hash(view.get_index().value(), repository.get_index())
    base = probe.parse_base(SAMPLES[category], base_repository())
    assert a != base
    with pytest.raises(TypeError):
        a < base


def test_concept_or_role_argument_comes_back_as_its_ext_category_view():
    repository = ext_repository()
    declare(repository, "RoleArgument", "y")
    count = probe.parse_ext("(n_count (r_argument y))", repository)
    argument = probe.get_arg(count)
    del count
    gc.collect()
    assert type(argument) is S.Role and str(argument) == "(r_argument y)"
    assert type(probe.get_arg(probe.parse_ext("(b_nonempty (c_bot))", repository))) is S.Concept
