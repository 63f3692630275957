"""Rules and sketches of `kr.ps.base`: canonical lists, order, texts, tests on transitions, complexity."""

import gc

import pytest
from policy_helpers import FREE, HOLDING, D, P, PolicyTask

NOT_FOUND = "^Symbol index not found in local repository.$"


class Example:
    """Features "b" and "n", and condition and effect variants made from them in this order:
    (positive b), (greater_zero n), then the effect (negative b)."""

    def __init__(self, kind="ground"):
        self.task = PolicyTask(kind)
        self.repository = self.task.repository
        self.b = self.task.feature("Boolean", "b", HOLDING)
        self.n = self.task.feature("Numerical", "n", FREE)

    def variant(self, kind, feature):
        return self.task.variants(self.task.kind_view(kind, feature))[1]

    def rule(self, symbol, conditions=(), effects=()):
        return self.task.rule(symbol, conditions, effects)

    def sketch(self, boolean=(), numerical=(), rules=()):
        return self.task.sketch(boolean, numerical, rules)


@pytest.fixture
def example():
    return Example()


def test_rule_texts(example):
    positive_b = example.variant("PositiveBooleanCondition", example.b)
    greater_zero_n = example.variant("GreaterZeroNumericalCondition", example.n)
    negative_b = example.variant("NegativeBooleanEffect", example.b)
    rule = example.rule("r", [greater_zero_n, positive_b], [negative_b])
    expected = (
        "(:rule\n    (:symbol r)\n    (:expression\n        (:conditions\n            (positive b)\n            (greater_zero n)\n"
        "        )\n        (:effects (negative b))\n    )\n)"
    )
    assert str(rule) == repr(rule) == expected
    assert rule.get_conditions() == [positive_b, greater_zero_n] and rule.get_effects() == [negative_b]
    assert rule.get_symbol() == "r"
    empty = example.rule("r")
    assert str(empty) == "(:rule\n    (:symbol r)\n    (:expression\n        (:conditions)\n        (:effects)\n    )\n)"


def test_sketch_texts(example):
    assert str(example.sketch()) == "(:sketch\n    (:features\n    )\n    (:rules\n    )\n)\n"
    rule = example.rule("r", [example.variant("PositiveBooleanCondition", example.b)], [example.variant("NegativeBooleanEffect", example.b)])
    sketch = example.sketch([example.b], [], [rule])
    lines = [
        "(:sketch",
        "    (:features",
        "        (:boolean",
        "            (:symbol b)",
        f"            (:expression {HOLDING})",
        "        )",
        "    )",
        "    (:rules",
        "        (:rule",
        "            (:symbol r)",
        "            (:expression",
        "                (:conditions (positive b))",
        "                (:effects (negative b))",
        "            )",
        "        )",
        "    )",
        ")",
    ]
    assert str(sketch) == repr(sketch) == "\n".join(lines) + "\n"
    other = example.task.feature("Boolean", "c", HOLDING)
    features = example.sketch([other, example.b, other], [example.n])
    symbols = [line.strip() for line in str(features).splitlines() if "(:symbol" in line]
    assert symbols == ["(:symbol c)", "(:symbol b)", "(:symbol c)", "(:symbol n)"]


# (lists given, lists read back)
CANONICAL = [
    (([3, 1, 3], [2, 2]), ([1, 3], [2])),
    (([], []), ([], [])),
    (([0, 1, 2], [7]), ([0, 1, 2], [7])),
    (([4294967295, 0, 4294967295], [5, 4, 5, 4]), ([0, 4294967295], [4, 5])),
]


@pytest.mark.parametrize("given, read_back", CANONICAL)
def test_rule_lists_are_canonicalised_in_place(example, given, read_back):
    data = P.RuleData()
    data.symbol = "r"
    data.conditions = [P.ConditionVariantIndex(i) for i in given[0]]
    data.effects = tuple(P.EffectVariantIndex(i) for i in given[1])
    rule = example.repository.get_or_create(data)
    assert [c.value() for c in data.conditions] == read_back[0] and [e.value() for e in data.effects] == read_back[1]
    canonical = P.RuleData()
    canonical.symbol = "r"
    canonical.conditions = [P.ConditionVariantIndex(i) for i in read_back[0]]
    canonical.effects = [P.EffectVariantIndex(i) for i in read_back[1]]
    assert example.repository.get_or_create(canonical) == rule and canonical.index.is_max()
    canonical.symbol = "s"
    assert example.repository.get_or_create(canonical) != rule


def test_sketch_rules_are_canonicalised_and_feature_lists_kept(example):
    data = P.SketchData()
    data.rules = [P.RuleIndex(i) for i in (5, 2, 5)]
    data.boolean_features = [D.BooleanFeatureIndex(i) for i in (4, 1, 4)]
    sketch = example.repository.get_or_create(data)
    assert [r.value() for r in data.rules] == [2, 5] and [f.value() for f in data.boolean_features] == [4, 1, 4]
    other = P.SketchData()
    other.rules = data.rules
    other.boolean_features = [D.BooleanFeatureIndex(1), D.BooleanFeatureIndex(4)]
    assert example.repository.get_or_create(other) != sketch
    again = P.SketchData()
    again.rules, again.boolean_features, again.index = data.rules, data.boolean_features, P.SketchIndex(9)
    assert again == data and example.repository.get_or_create(again) == sketch and again.index.value() == 9


def test_orders():
    def rule(symbol, conditions=(), effects=()):
        data = P.RuleData()
        data.symbol = symbol
        data.conditions = [P.ConditionVariantIndex(i) for i in conditions]
        data.effects = [P.EffectVariantIndex(i) for i in effects]
        return data

    assert rule("B") < rule("a") and rule("é") < rule("a") and rule("") < rule("é")
    assert rule("a", [1]) < rule("a", [1, 0]) < rule("a", [2]) and rule("a", [], [1]) > rule("a", [], [0, 5])
    assert rule("a", [3], [1]) == rule("a", [3], [1]) and rule("a", [3]) != rule("b", [3])
    sketch, longer = P.SketchData(), P.SketchData()
    sketch.numerical_features = [D.NumericalFeatureIndex(1)]
    longer.numerical_features = [D.NumericalFeatureIndex(1), D.NumericalFeatureIndex(0)]
    assert sketch < longer
    for data in (rule("a"), sketch):
        with pytest.raises(TypeError):
            hash(data)


def test_list_setters_are_all_or_nothing():
    data = P.RuleData()
    data.conditions = [P.ConditionVariantIndex(1)]
    for wrong in ([P.ConditionVariantIndex(2), D.BooleanFeatureIndex(3)], [2], None):
        with pytest.raises(TypeError):
            data.conditions = wrong
    assert data.conditions == [P.ConditionVariantIndex(1)]
    sketch = P.SketchData()
    with pytest.raises(TypeError):
        sketch.boolean_features = [D.NumericalFeatureIndex(0)]
    assert sketch.boolean_features == [] and sketch.index.is_max()


@pytest.mark.parametrize("kind", ["ground", "lifted"])
def test_tests_on_transitions(kind):
    example = Example(kind)
    task = example.task
    s0 = task.initial
    transitions = [task.transition(s0, t) for t in task.successors(s0).values()] + [task.transition(s0, s0)]
    anything = example.rule("any")
    assert all(anything.is_compatible_with(context) for context in transitions)
    assert not any(example.sketch().is_compatible_with(context) for context in transitions)
    # holding is false on s0: a rule whose first condition is (positive holding) never reaches the next.
    positive = example.variant("PositiveBooleanCondition", example.b)
    data = P.RuleData()
    data.symbol = "unreachable"
    data.conditions = [positive.get_index(), P.ConditionVariantIndex(999)]
    blocked = example.repository.get_or_create(data)
    assert not any(blocked.is_compatible_with(context) for context in transitions)
    picks = example.rule("picks", [example.variant("NegativeBooleanCondition", example.b)], [example.variant("PositiveBooleanEffect", example.b)])
    sketch = example.sketch(rules=[blocked, picks])
    answers = [sketch.is_compatible_with(context=context) for context in transitions]
    assert answers == [picks.is_compatible_with(context) for context in transitions] and True in answers and False in answers


def test_complexity(example):
    assert example.sketch(rules=[example.rule("r")]).syntactic_complexity() == 0
    sketch = example.sketch([example.b, example.b], [example.n])
    assert sketch.syntactic_complexity() == 2 * example.b.syntactic_complexity() + example.n.syntactic_complexity() == 6
    assert P.syntactic_complexity(sketch) == P.syntactic_complexity(sketch=sketch) == sketch.syntactic_complexity()
    assert example.sketch(numerical=[example.n]).syntactic_complexity() == 2


def test_records_naming_missing_records_intern_and_fail_when_read(example):
    data = P.RuleData()
    data.conditions = [P.ConditionVariantIndex(77)]
    rule = example.repository.get_or_create(data)
    with pytest.raises(IndexError, match=NOT_FOUND):
        str(rule)
    with pytest.raises(IndexError, match=NOT_FOUND):
        rule.is_compatible_with(example.task.transition(example.task.initial, example.task.initial))
    sketch = P.SketchData()
    sketch.boolean_features = [D.BooleanFeatureIndex(50)]
    sketch = example.repository.get_or_create(sketch)
    for read in (str, P.syntactic_complexity, lambda s: s.syntactic_complexity()):
        with pytest.raises(IndexError, match=NOT_FOUND):
            read(sketch)


def test_list_elements_outlive_every_other_reference():
    example = Example()
    rule = example.rule("r", [example.variant("PositiveBooleanCondition", example.b)])
    sketch = example.sketch([example.b], [], [rule])
    conditions, rules, features = rule.get_conditions(), sketch.get_rules(), sketch.get_boolean_features()
    condition, first_rule, feature = conditions[0], rules[0], features[0]
    del conditions, rules, features, rule, sketch
    example.repository = example.task = None
    gc.collect()
    assert str(condition) == "(positive b)" and str(first_rule).startswith("(:rule") and feature.get_symbol() == "b"


def test_every_overload_in_registration_order():
    overloads = [
        line.split("data: ")[1].split(")")[0].rsplit(".", 1)[1] for line in P.Repository.get_or_create.__doc__.splitlines() if line.startswith("get_or_create(")
    ]
    kinds = ["PositiveBooleanCondition", "NegativeBooleanCondition", "EqualZeroNumericalCondition", "GreaterZeroNumericalCondition"]
    effects = [
        "PositiveBooleanEffect",
        "NegativeBooleanEffect",
        "UnchangedBooleanEffect",
        "IncreasesNumericalEffect",
        "DecreasesNumericalEffect",
        "UnchangedNumericalEffect",
    ]
    expected = [
        "ConditionVariantData",
        "EffectVariantData",
        "RuleData",
        "SketchData",
        "BooleanFeatureData",
        "ConcreteBooleanFeatureData",
        "NumericalFeatureData",
        "ConcreteNumericalFeatureData",
        "ConcreteConditionVariantData",
    ]
    expected += [f"{k}Data" for k in kinds] + ["ConcreteEffectVariantData"] + [f"{k}Data" for k in effects]
    assert overloads == expected
    names = [name for name in vars(P) if not name.startswith("_")]
    assert names[names.index("EffectVariant") + 1 : names.index("EffectVariant") + 7] == [
        "RuleIndex",
        "RuleData",
        "Rule",
        "SketchIndex",
        "SketchData",
        "Sketch",
    ]
    assert names[-2:] == ["syntactic_complexity", "dl"]
