"""The category classes of `kr.dl.base.semantics`: Index, Data and view classes of concepts, roles, booleans and numericals."""

import gc

import dl_probes as probe
import pytest
from dl_helpers import base_repository, check_category_data_class, view_hash
from vurevoz._vurevoz import kr

S = kr.dl.base.semantics
CATEGORIES = ["Concept", "Role", "Boolean", "Numerical"]
SAMPLES = {"Concept": "(c_top)", "Role": "(r_universal)", "Boolean": "(b_nonempty (c_top))", "Numerical": "(n_count (c_top))"}


def test_registration_order():
    names = [name for name in vars(S) if name in {f"{c}{s}" for c in CATEGORIES for s in ("Index", "Data", "")} | {"syntactic_complexity"}]
    assert names == [*(f"{c}Index" for c in CATEGORIES), *(f"{c}Data" for c in CATEGORIES), "Concept", "syntactic_complexity", "Role", "Boolean", "Numerical"]
    overloads = S.syntactic_complexity.__doc__.splitlines()
    assert [line.split(": ")[1].split(")")[0].rsplit(".", 1)[1] for line in overloads if line] == CATEGORIES
    # `Fields` comes from the serialization submodule.
    members = [
        name
        for name in vars(S.Concept)
        if not name.startswith("__") and name != "Fields" or name in {"__str__", "__repr__", "__eq__", "__lt__", "__le__", "__gt__", "__ge__", "__hash__"}
    ]
    assert members == ["get_index", "__str__", "__repr__", "__hash__", "__eq__", "__lt__", "__le__", "__gt__", "__ge__", "evaluate", "syntactic_complexity"]


@pytest.mark.parametrize("category", CATEGORIES)
def test_data_classes_hold_an_index_and_an_empty_record(category):
    other = "Role" if category != "Role" else "Concept"
    check_category_data_class(getattr(S, f"{category}Data"), getattr(S, f"{category}Index"), getattr(S, f"{other}Index"))


@pytest.mark.parametrize("category", CATEGORIES)
def test_index_classes(category):
    index_class = getattr(S, f"{category}Index")
    assert repr(index_class()) == f"{category}Index(4294967295)" and repr(index_class(7)) == f"{category}Index(7)"
    assert index_class.MAX() == 4294967295 and index_class.max().is_max() and hash(index_class(7)) == 7
    with pytest.raises(TypeError):
        index_class(-1)


@pytest.mark.parametrize("category", CATEGORIES)
def test_views_compare_and_hash_by_index_and_repository_identity(category):
    first, second = base_repository(), base_repository()
    a, b = probe.parse_base(SAMPLES[category], first), probe.parse_base(SAMPLES[category], second)
    assert type(a) is getattr(S, category)
    with pytest.raises(TypeError):
        getattr(S, category)()
    assert a == probe.parse_base(SAMPLES[category], first) and hash(a) == hash(probe.parse_base(SAMPLES[category], first))
    assert a.get_index() == b.get_index() and a != b
    assert (a < b) == (first.get_index() < second.get_index()) and (a > b) == (first.get_index() > second.get_index())
    for view, repository in ((a, first), (b, second)):
        assert hash(view) == view.__hash__() == view_hash(view.get_index().value(), repository.get_index())
    assert type(a.get_index()) is getattr(S, f"{category}Index")
    assert a != str(a)
    with pytest.raises(TypeError):
        a < str(a)


def test_view_hash_formula():
    assert view_hash(0, 0) == 511152643220


def test_views_of_one_index_in_two_categories_differ():
    repository = base_repository()
    concept, role = probe.parse_base("(c_top)", repository), probe.parse_base("(r_universal)", repository)
    assert concept.get_index().value() == role.get_index().value() == 0
    assert concept != role and hash(concept) == hash(role)


def test_concept_or_role_argument_comes_back_as_its_category_view():
    repository = base_repository()
    argument = probe.get_arg(probe.parse_base("(b_nonempty (r_inverse (r_universal)))", repository))
    assert type(argument) is S.Role and str(argument) == "(r_inverse (r_universal))"
    count = probe.parse_base("(n_count (c_not (c_top)))", repository)
    argument = probe.get_arg(count)
    del count
    gc.collect()
    assert type(argument) is S.Concept and str(argument) == "(c_not (c_top))"
    assert "-> vurevoz._vurevoz.kr.dl.base.semantics.Concept | vurevoz._vurevoz.kr.dl.base.semantics.Role" in probe.get_arg.__doc__
