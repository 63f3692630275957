"""The denotation classes of `kr.dl.base.semantics`, the denotation repository and its factory."""

import pytest
from dl_helpers import view_hash
from evaluation_helpers import Evaluation, S

MAX = 4294967295


@pytest.fixture(scope="module")
def wide():
    return Evaluation("objects33.pddl")


def test_registration_order():
    eager = [name for name in vars(S) if name[0].isupper() and not name.endswith("Iterator")]
    denotations = [
        "BooleanDenotationIndex",
        "NumericalDenotationIndex",
        "ConceptDenotationIndex",
        "RoleDenotationIndex",
        "BooleanDenotation",
        "NumericalDenotation",
        "ConceptDenotation",
        "RoleDenotation",
    ]
    last = [
        "Builder",
        "DenotationCaches",
        "DenotationRepository",
        "DenotationRepositoryFactory",
        "GroundEvaluationContext",
        "LiftedEvaluationContext",
        "ConstructorRepository",
        "ConstructorRepositoryFactory",
    ]
    assert eager[:8] == denotations and eager[-8:] == last
    assert eager.index("Numerical") == len(eager) - 9
    for name in ("ConceptDenotation", "RoleDenotation"):
        members = [member for member in vars(getattr(S, name)) if member in {"get_index", "__str__", "__hash__", "__eq__", "__ge__", "__iter__", "get"}]
        assert members == ["get_index", "__str__", "__hash__", "__eq__", "__ge__", "__iter__"]
    # `Fields` comes from the serialization submodule.
    assert [name for name in vars(S.BooleanDenotation) if name != "Fields"][-1] == "get"


def test_factories_number_their_repositories_from_zero():
    domain = Evaluation("chain.pddl").task.get_planning_domain()
    first, second = S.DenotationRepositoryFactory(), S.DenotationRepositoryFactory()
    assert [first.create(domain).get_index() for _ in range(3)] == [0, 1, 2]
    assert second.create(planning_domain=domain).get_index() == 0
    with pytest.raises(TypeError):
        S.DenotationRepository()
    with pytest.raises(TypeError):
        first.create(Evaluation("chain.pddl").task)


def test_views_of_equal_index_in_repositories_of_equal_identity_are_equal():
    one, other = Evaluation("chain.pddl"), Evaluation("chain.pddl", "lifted")
    left, right = one.evaluate("(c_top)"), other.evaluate("(c_top)")
    assert one.denotations.get_index() == other.denotations.get_index() == 0
    assert left == right and hash(left) == hash(right) == view_hash(left.get_index().value(), 0)
    assert left.get_index() == S.ConceptDenotationIndex(0) and repr(left.get_index()) == "ConceptDenotationIndex(0)"


def test_denotation_caches_class():
    assert S.DenotationCaches.__doc__ == "Constructor denotations cached for one fixed evaluation state."
    caches = S.DenotationCaches()
    assert caches.clear() is None
    caches.clear()


def test_concept_text_and_iteration(wide):
    denotation = wide.evaluate('(c_one_of "o7" "o0" "o3" "o7")')
    assert str(denotation) == repr(denotation) == "concept{0, 3, 7}"
    assert [(item.get_index(), item.get_name()) for item in denotation] == [(0, "o0"), (3, "o3"), (7, "o7")]
    empty = iter(wide.evaluate("(c_bot)"))
    assert type(empty).__name__ == "ConceptDenotationIterator" and iter(empty) is empty
    assert str(wide.evaluate("(c_bot)")) == "concept{}"
    for _ in range(2):
        with pytest.raises(StopIteration):
            next(empty)


def test_role_text_and_iteration_in_row_major_order():
    chain = Evaluation("chain.pddl")
    denotation = chain.evaluate('(r_atomic_state "edge")')
    assert str(denotation) == "role{(0, 1), (2, 0)}"
    pairs = iter(denotation)
    assert type(pairs).__name__ == "RoleDenotationIterator"
    assert [(a.get_name(), b.get_name()) for a, b in pairs] == [("a", "b"), ("c", "a")]
    with pytest.raises(StopIteration):
        next(pairs)
    assert str(chain.evaluate("(r_complement (r_universal))")) == "role{}"
    assert list(chain.evaluate("(r_complement (r_universal))")) == []


def test_boolean_and_numerical_values(wide):
    infinite = wide.evaluate("(n_distance (c_bot) (r_universal) (c_bot))")
    assert type(infinite) is S.NumericalDenotation and infinite.get() == MAX and str(infinite) == "4294967295"
    count = wide.evaluate("(n_count (c_top))")
    assert count.get() == 33 and repr(count) == "33" and type(count.get_index()) is S.NumericalDenotationIndex
    true, false = wide.evaluate('(b_atomic_state "sunny" true)'), wide.evaluate('(b_atomic_state "done" true)')
    assert (true.get(), str(true), false.get(), str(false)) == (True, "true", False, "false")
    assert type(true) is S.BooleanDenotation and type(true.get_index()) is S.BooleanDenotationIndex


def test_equal_results_share_one_record(wide):
    top = wide.evaluate("(c_top)")
    assert wide.evaluate("(c_not (c_bot))").get_index() == top.get_index() == wide.evaluate("(c_top)").get_index()
    assert wide.evaluate("(c_bot)").get_index() != top.get_index()
    assert wide.evaluate("(b_nonempty (c_top))").get_index() == wide.evaluate('(b_atomic_state "sunny" true)').get_index()
    assert wide.evaluate("(n_count (c_top))") == wide.evaluate("(n_count (r_identity (c_top)))")
    assert top != wide.evaluate("(c_bot)")
