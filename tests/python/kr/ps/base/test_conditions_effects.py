"""Conditions and effects: their records, variants, texts and tests on a transition."""

import gc

import pytest
from policy_helpers import FREE, HOLDING, D, P, PolicyTask, S

NOT_FOUND = "^Symbol index not found in local repository.$"
NO_VALUE = "^variant::apply: no value$"

CONDITIONS = ["PositiveBooleanCondition", "NegativeBooleanCondition", "EqualZeroNumericalCondition", "GreaterZeroNumericalCondition"]
EFFECTS = [
    "PositiveBooleanEffect",
    "NegativeBooleanEffect",
    "UnchangedBooleanEffect",
    "IncreasesNumericalEffect",
    "DecreasesNumericalEffect",
    "UnchangedNumericalEffect",
]
KINDS = CONDITIONS + EFFECTS

# (kind, expected on the pick transition s0 -> t, text)
ON_PICK = [
    ("PositiveBooleanCondition", False, "(positive holding)"),
    ("NegativeBooleanCondition", True, "(negative holding)"),
    ("EqualZeroNumericalCondition", False, "(equal_zero free)"),
    ("GreaterZeroNumericalCondition", True, "(greater_zero free)"),
    ("PositiveBooleanEffect", True, "(positive holding)"),
    ("NegativeBooleanEffect", False, "(negative holding)"),
    ("UnchangedBooleanEffect", False, "(unchanged holding)"),
    ("IncreasesNumericalEffect", False, "(increases free)"),
    ("DecreasesNumericalEffect", True, "(decreases free)"),
    ("UnchangedNumericalEffect", False, "(unchanged free)"),
]


class Pick:
    """The gripper features "holding" and "free", the initial state s0 and its successor t by a pick."""

    def __init__(self, kind="ground"):
        self.task = PolicyTask(kind)
        self.holding = self.task.feature("Boolean", "holding", HOLDING)
        self.free = self.task.feature("Numerical", "free", FREE)
        self.s0 = self.task.initial
        self.t = next(state for action, state in self.task.successors(self.s0).items() if action.startswith("(pick"))
        self.context = self.task.transition(self.s0, self.t)

    def kind_view(self, kind):
        return self.task.kind_view(kind, self.holding if "Boolean" in kind else self.free)


@pytest.fixture(scope="module", params=["ground", "lifted"])
def pick(request):
    return Pick(request.param)


@pytest.mark.parametrize("kind, expected, text", ON_PICK)
def test_tests_and_texts_on_the_pick_transition(pick, kind, expected, text):
    view = pick.kind_view(kind)
    concrete, variant = pick.task.variants(view)
    assert view.is_compatible_with(pick.context) is expected
    assert variant.is_compatible_with(context=pick.context) is expected
    assert str(view) == repr(view) == str(concrete) == str(variant) == text
    assert concrete.get_variant() == view and variant.get_variant() == concrete
    assert str(variant.get_variant().get_variant()) == text


def test_conditions_read_the_source_state_only(pick):
    other = pick.task.transition(pick.s0, pick.s0)
    for kind in CONDITIONS:
        view = pick.kind_view(kind)
        assert view.is_compatible_with(pick.context) == view.is_compatible_with(other)
    backwards = pick.task.transition(pick.t, pick.s0)
    assert pick.kind_view("PositiveBooleanCondition").is_compatible_with(backwards)
    assert not pick.kind_view("PositiveBooleanEffect").is_compatible_with(backwards)


def test_effects_compare_unsigned_values():
    # On the chain, the distance from a to d along "on" is 3; after a is picked it is unreachable.
    task = PolicyTask("ground", "evaluation", "chain.pddl")
    distance = task.feature("Numerical", "d", '(n_distance (c_atomic_goal "block" true) (r_atomic_state "on") (c_atomic_goal "free" true))')
    s0 = task.initial
    s1 = task.successors(s0)["(pick a b)"]
    assert distance.evaluate(task.state_context(s0)) == 3 and distance.evaluate(task.state_context(s1)) == 4294967295
    effects = {kind: task.kind_view(kind, distance) for kind in EFFECTS[3:]}
    conditions = {kind: task.kind_view(kind, distance) for kind in CONDITIONS[2:]}
    cases = [((s0, s1), [True, False, False]), ((s1, s0), [False, True, False]), ((s1, s1), [False, False, True]), ((s0, s0), [False, False, True])]
    for (source, target), expected in cases:
        context = task.transition(source, target)
        assert [effect.is_compatible_with(context) for effect in effects.values()] == expected
    infinite = task.transition(s1, s0)
    assert conditions["GreaterZeroNumericalCondition"].is_compatible_with(infinite)
    assert not conditions["EqualZeroNumericalCondition"].is_compatible_with(infinite)


def test_unchanged_texts_agree_across_feature_kinds():
    task = PolicyTask()
    boolean = task.feature("Boolean", "x", HOLDING)
    numerical = task.feature("Numerical", "x", FREE)
    assert str(task.kind_view("UnchangedBooleanEffect", boolean)) == str(task.kind_view("UnchangedNumericalEffect", numerical)) == "(unchanged x)"
    assert str(task.kind_view("PositiveBooleanCondition", task.feature("Boolean", "", HOLDING))) == "(positive )"


@pytest.mark.parametrize("kind", KINDS)
def test_interning_of_every_kind(kind):
    task = PolicyTask()
    Data = getattr(D, f"{kind}Data")
    feature_index = getattr(D, ("Boolean" if "Boolean" in kind else "Numerical") + "FeatureIndex")
    fresh = Data()
    assert fresh.index.value() == fresh.feature.value() == 4294967295
    first, second = Data(), Data()
    first.feature = second.feature = feature_index(4294967295)
    index = first.index
    a = task.repository.get_or_create(first)
    b = task.repository.get_or_create(data=second)
    assert a == b and hash(a) == hash(b) and type(a).__name__ == kind
    assert index.value() == 0 and second.index.is_max()
    with pytest.raises(TypeError):
        hash(first)
    assert first == second and not first < second


def test_kinds_on_one_feature_are_records_of_their_own_tables():
    task = PolicyTask()
    feature = task.feature("Boolean", "holding", HOLDING)
    positive, negative = task.kind_view("PositiveBooleanCondition", feature), task.kind_view("NegativeBooleanCondition", feature)
    assert positive.get_index().value() == negative.get_index().value() == 0
    assert positive.get_feature() == negative.get_feature() == feature


@pytest.mark.parametrize(
    "suffix, first, second",
    [
        ("Condition", "NegativeBooleanConditionIndex", "GreaterZeroNumericalConditionIndex"),
        ("Effect", "NegativeBooleanEffectIndex", "UnchangedNumericalEffectIndex"),
    ],
)
def test_concrete_variant_setters(suffix, first, second):
    data = getattr(D, f"Concrete{suffix}VariantData")()
    assert data.variant is None and data.index.is_max()
    data.variant = getattr(D, first)(7)
    assert type(data.variant) is getattr(D, first) and data.variant.value() == 7
    data.variant = getattr(D, second)(255)
    assert type(data.variant) is getattr(D, second) and data.variant.value() == 255
    for wrong in (None, 3, D.BooleanFeatureIndex(1)):
        with pytest.raises(TypeError):
            data.variant = wrong
    assert data.variant == getattr(D, second)(255)
    with pytest.raises(TypeError):
        P.ConditionVariantData().variant = D.ConcreteEffectVariantIndex(0)
    variant = getattr(P, f"{suffix}VariantData")()
    variant.variant = getattr(D, f"Concrete{suffix}VariantIndex")(4)
    assert variant.variant == getattr(D, f"Concrete{suffix}VariantIndex")(4)


def test_variant_data_order():
    def holding(index_class=None, value=0):
        data = D.ConcreteEffectVariantData()
        if index_class is not None:
            data.variant = getattr(D, index_class)(value)
        return data

    assert holding() < holding("PositiveBooleanEffectIndex", 4000000000) < holding("NegativeBooleanEffectIndex", 0)
    assert holding("IncreasesNumericalEffectIndex", 3) < holding("IncreasesNumericalEffectIndex", 10)
    assert holding() == holding() and holding() <= holding()
    conditions = [D.ConcreteConditionVariantData() for _ in range(2)]
    conditions[0].variant, conditions[1].variant = D.NegativeBooleanConditionIndex(3), D.NegativeBooleanConditionIndex(10)
    assert conditions[0] < conditions[1] and conditions[1] >= conditions[0]
    with pytest.raises(TypeError):
        hash(conditions[0])


@pytest.mark.parametrize(
    "Data, held",
    [
        (D.ConcreteConditionVariantData, D.PositiveBooleanConditionIndex),
        (D.ConcreteEffectVariantData, D.PositiveBooleanEffectIndex),
        (P.ConditionVariantData, D.ConcreteConditionVariantIndex),
        (P.EffectVariantData, D.ConcreteEffectVariantIndex),
    ],
)
def test_an_empty_variant_is_refused_and_takes_no_position(Data, held):
    task = PolicyTask()
    data = Data()
    with pytest.raises(RuntimeError, match=NO_VALUE):
        task.repository.get_or_create(data)
    assert data.index.value() == 0
    filled = Data()
    filled.variant = held(0)
    assert task.repository.get_or_create(filled).get_index().value() == 0


def test_a_variant_naming_no_record_interns_and_fails_when_read():
    pick = Pick()
    data = P.ConditionVariantData()
    data.variant = D.ConcreteConditionVariantIndex(9)
    variant = pick.task.repository.get_or_create(data)
    with pytest.raises(IndexError, match=NOT_FOUND):
        str(variant)
    with pytest.raises(IndexError, match=NOT_FOUND):
        variant.is_compatible_with(pick.context)


def test_compatibility_takes_transition_contexts_only(pick):
    view = pick.kind_view("PositiveBooleanEffect")
    for wrong in (pick.task.state_context(), None, pick.s0):
        with pytest.raises(TypeError):
            view.is_compatible_with(wrong)
    feature = view.get_feature()
    del view
    gc.collect()
    assert str(feature).startswith("(:boolean")


def test_member_order():
    names = [name for name in vars(D) if not name.startswith("_")]
    conditions = ["ConcreteConditionVariant"] + CONDITIONS
    effects = ["ConcreteEffectVariant"] + EFFECTS
    expected = [f"{n}Index" for n in conditions] + [f"{n}Data" for n in conditions] + conditions
    expected += [f"{n}Index" for n in effects] + [f"{n}Data" for n in effects] + effects
    expected += ["GroundEvaluationContext", "LiftedEvaluationContext"]
    assert names[12 : 12 + len(expected)] == expected
    base = [name for name in vars(P) if not name.startswith("_")]
    assert base[:7] == [
        "Repository",
        "ConditionVariantIndex",
        "ConditionVariantData",
        "ConditionVariant",
        "EffectVariantIndex",
        "EffectVariantData",
        "EffectVariant",
    ]
    overloads = [line for line in P.Repository.get_or_create.__doc__.splitlines() if line.startswith("get_or_create(")]
    assert "ConditionVariantData" in overloads[0] and "EffectVariantData" in overloads[1]
    assert "BooleanFeatureData" in overloads[-16] and "ConcreteConditionVariantData" in overloads[-12]
    condition_members, effect_members = list(vars(P.ConditionVariant)), list(vars(P.EffectVariant))
    assert condition_members.index("is_compatible_with") > condition_members.index("__ge__")
    assert effect_members.index("get_variant") < effect_members.index("is_compatible_with") < effect_members.index("__str__")


def test_an_increases_effect_interns_the_target_value_first():
    pick = Pick()
    denotations = S.DenotationRepositoryFactory().create(pick.task.domain)
    context = D.GroundEvaluationContext(pick.s0, pick.t, S.Builder(), denotations)
    assert not pick.kind_view("IncreasesNumericalEffect").is_compatible_with(context)
    free = pick.task.constructor(FREE)
    assert free.evaluate(S.GroundEvaluationContext(pick.t, S.Builder(), denotations)).get_index().value() == 0
    assert free.evaluate(S.GroundEvaluationContext(pick.s0, S.Builder(), denotations)).get_index().value() == 1
