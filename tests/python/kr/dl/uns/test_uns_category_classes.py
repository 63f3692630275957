"""The category classes of `kr.dl.uns.semantics`: Data and view classes of concepts, roles, booleans and numericals."""

import gc

import dl_probes as probe
import pytest
from dl_helpers import check_category_data_class, uns_repository, view_hash
from vurevoz._vurevoz import kr

U = kr.dl.uns
US = kr.dl.uns.semantics
CATEGORIES = ["Concept", "Role", "Boolean", "Numerical"]
SAMPLES = {"Concept": "(c_top)", "Role": "(r_universal)", "Boolean": "(b_const true)", "Numerical": "(n_const 1)"}


def test_registration_order():
    names = [name for name in vars(US) if name in {*(f"{c}Data" for c in CATEGORIES), *CATEGORIES, "syntactic_complexity"}]
    assert names == [*(f"{c}Data" for c in CATEGORIES), "Concept", "syntactic_complexity", "Role", "Boolean", "Numerical"]
    overloads = [line for line in US.syntactic_complexity.__doc__.splitlines() if line]
    assert [line.split(": ")[1].split(")")[0].rsplit(".", 1)[1] for line in overloads] == CATEGORIES
    # `Fields` comes from the serialization submodule.
    members = [
        name
        for name in vars(US.Concept)
        if not name.startswith("__") and name != "Fields" or name in {"__str__", "__repr__", "__eq__", "__lt__", "__le__", "__gt__", "__ge__", "__hash__"}
    ]
    assert members == ["get_index", "__str__", "__repr__", "__hash__", "__eq__", "__lt__", "__le__", "__gt__", "__ge__", "evaluate", "syntactic_complexity"]
    assert "__ne__" not in vars(US.Concept) and "__ne__" not in vars(US.ConceptData)


@pytest.mark.parametrize("category", CATEGORIES)
def test_data_classes_hold_an_index_and_an_empty_record(category):
    other = "Role" if category != "Role" else "Concept"
    data_class = getattr(US, f"{category}Data")
    check_category_data_class(data_class, getattr(U, f"{category}ConstructorIndex"), getattr(U, f"{other}ConstructorIndex"))
    other_data = getattr(US, f"{other}Data")()
    assert data_class() != other_data
    with pytest.raises(TypeError):
        data_class() < other_data


@pytest.mark.parametrize("category", CATEGORIES)
def test_views_compare_and_hash_by_index_and_repository_identity(category):
    first, second = uns_repository(), uns_repository()
    a, b = probe.parse_uns(SAMPLES[category], first), probe.parse_uns(SAMPLES[category], second)
    assert type(a) is getattr(US, category) and type(a.get_index()) is getattr(U, f"{category}ConstructorIndex")
    with pytest.raises(TypeError):
        getattr(US, category)()
    again = probe.parse_uns(SAMPLES[category], first)
    assert a == again and a is not again and hash(a) == hash(again) and a <= again and not a < again
    assert a.get_index() == b.get_index() and a != b
    assert (a < b) == (first.get_index() < second.get_index()) and (a > b) == (first.get_index() > second.get_index())
    for view, repository in ((a, first), (b, second)):
        assert hash(view) == view.__hash__() == view_hash(view.get_index().value(), repository.get_index())
    assert a != str(a)
    with pytest.raises(TypeError):
        a < str(a)


def test_the_smaller_index_orders_first_whatever_the_repositories():
    first, second = uns_repository(), uns_repository()
    probe.parse_uns("(b_const false)", second)
    low = probe.parse_uns("(b_const false)", first)
    high = probe.parse_uns("(b_const true)", second)
    assert low.get_index().value() == 0 and high.get_index().value() == 1
    assert low < high and not high < low


def test_view_hash_formula():
    assert view_hash(0, 0) == 511152643220 and view_hash(1, 0) == 511152649940 and view_hash(0, 1) == 511152643221


def test_views_of_one_index_in_two_categories_differ():
    repository = uns_repository()
    concept, boolean = probe.parse_uns("(c_top)", repository), probe.parse_uns("(b_const true)", repository)
    assert concept.get_index().value() == boolean.get_index().value() == 0
    assert concept != boolean and hash(concept) == hash(boolean)
    with pytest.raises(TypeError):
        concept < boolean


def test_parsed_views_keep_their_repository_alive():
    views = [probe.parse_uns(text, uns_repository()) for text in SAMPLES.values()]
    gc.collect()
    assert [str(view) for view in views] == list(SAMPLES.values())
