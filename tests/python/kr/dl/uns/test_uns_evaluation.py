"""Evaluating Uns constructors of every category on fixture states, ground and lifted alike.

Blocks: a, b, c, d (objects 0 to 3) on the table, all clear, the hand empty; the goal is d on c
on b on a. Chain (the `evaluation` domain): see tests/python/kr/dl/semantics/test_chain_evaluation.py;
its goal has negative static, fluent and derived literals.
"""

import dl_probes as probe
import pytest
from uns_evaluation_helpers import UnsEvaluation, blocks

MAX = 4294967295
ALL = "concept{0, 1, 2, 3}"
ON_GOAL = '(r_atomic_goal "on" true)'
CLOSURE = "role{(1, 0), (2, 0), (2, 1), (3, 0), (3, 1), (3, 2)}"

BLOCKS = [
    ("(c_top)", ALL),
    ("(c_bot)", "concept{}"),
    ('(c_atomic_state "holding")', "concept{}"),
    ('(c_atomic_state "holding" false)', ALL),
    ('(c_atomic_state "clear")', ALL),
    ('(c_atomic_goal "clear" true)', "concept{}"),
    (ON_GOAL, "role{(1, 0), (2, 1), (3, 2)}"),
    ('(r_atomic_goal "on" false)', "role{}"),
    ('(r_atomic_state "on")', "role{}"),
    (f"(r_transitive_closure {ON_GOAL})", CLOSURE),
    (f"(c_some {ON_GOAL} (c_top))", "concept{1, 2, 3}"),
    (f"(c_all {ON_GOAL} (c_bot))", "concept{0}"),
    ('(c_one_of "c" "a" "c")', "concept{0, 2}"),
    ('(c_nominal "d")', "concept{3}"),
    (f'(c_and (c_atomic_state "clear") (c_not (c_some {ON_GOAL} (c_top))))', "concept{0}"),
    # Number restrictions: at least 0 holds everywhere, at most and exactly 0 hold for the
    # objects without successor, a bound above n for none.
    (f"(c_at_least 0 {ON_GOAL})", ALL),
    (f"(c_at_most 0 {ON_GOAL})", "concept{0}"),
    (f"(c_exactly 0 {ON_GOAL})", "concept{0}"),
    (f"(c_exactly 1 {ON_GOAL})", "concept{1, 2, 3}"),
    ("(c_exactly 5 (r_universal))", "concept{}"),
    (f"(c_at_least 2 (r_transitive_closure {ON_GOAL}) (c_top))", "concept{2, 3}"),
    (f"(c_fillers {ON_GOAL})", ALL),
    (f'(c_fillers (r_transitive_closure {ON_GOAL}) "a" "b")', "concept{2, 3}"),
    (f"(c_subset {ON_GOAL} {ON_GOAL})", ALL),
    (f"(c_same_as {ON_GOAL} {ON_GOAL})", ALL),
    (f"(c_subset (r_transitive_closure {ON_GOAL}) {ON_GOAL})", "concept{0, 1}"),
    (f"(r_reflexive_transitive_closure {ON_GOAL})", "role{(0, 0), (1, 0), (1, 1), (2, 0), (2, 1), (2, 2), (3, 0), (3, 1), (3, 2), (3, 3)}"),
    (f"(r_inverse (r_inverse {ON_GOAL}))", "role{(1, 0), (2, 1), (3, 2)}"),
    (f'(r_composition (r_atomic_state "on") {ON_GOAL})', "role{}"),
    (f"(r_composition {ON_GOAL} {ON_GOAL})", "role{(2, 0), (3, 1)}"),
    (f"(r_and (r_universal) (r_inverse {ON_GOAL}))", "role{(0, 1), (1, 2), (2, 3)}"),
    (f'(r_restriction {ON_GOAL} (c_one_of "a" "b"))', "role{(1, 0), (2, 1)}"),
    ('(r_identity (c_one_of "b" "c"))', "role{(1, 1), (2, 2)}"),
    # Booleans over the state and the goal.
    ('(b_nonempty (r_atomic_state "on"))', "false"),
    (f"(b_nonempty {ON_GOAL})", "true"),
    ('(b_atomic_state "handempty" true)', "true"),
    ('(b_atomic_state "handempty" false)', "false"),
    ('(b_atomic_goal "handempty" true)', "false"),
    ('(b_and (b_atomic_state "handempty" true) (b_nonempty (c_atomic_state "clear")))', "true"),
    ('(b_or (b_atomic_state "handempty" false) (b_nonempty (r_atomic_state "on")))', "false"),
    ('(b_not (b_nonempty (r_atomic_state "on")))', "true"),
    ('(n_lt (n_count (c_atomic_state "holding")) (n_count (c_top)))', "true"),
    ('(n_eq (n_distance (c_nominal "a") (r_atomic_goal "on" true) (c_nominal "d")) (n_const 4294967295))', "true"),
    # Numericals over the state and the goal.
    (f"(n_count (r_reflexive_transitive_closure {ON_GOAL}))", "10"),
    ("(n_count (c_top))", "4"),
    (f'(n_distance (c_nominal "d") {ON_GOAL} (c_nominal "a"))', "3"),
    (f'(n_distance (c_nominal "a") {ON_GOAL} (c_nominal "d"))', str(MAX)),
    (f'(n_distance (c_one_of "c" "d") {ON_GOAL} (c_one_of "a" "b"))', "1"),
    (f'(n_distance (c_nominal "b") {ON_GOAL} (c_nominal "b"))', "0"),
    (f"(n_distance (c_bot) {ON_GOAL} (c_top))", str(MAX)),
    (f"(n_distance (c_top) {ON_GOAL} (c_bot))", str(MAX)),
    (f'(n_add (n_count (c_top)) (n_distance (c_nominal "d") {ON_GOAL} (c_nominal "a")))', "7"),
    (f'(n_add (n_count (c_top)) (n_distance (c_nominal "a") {ON_GOAL} (c_nominal "d")))', str(MAX)),
    (f'(n_sub (n_distance (c_nominal "a") {ON_GOAL} (c_nominal "d")) (n_count (c_top)))', str(MAX)),
    ('(n_div (n_count (r_universal)) (n_count (c_atomic_state "holding")))', str(MAX)),
    (f'(n_min (n_count (r_universal)) (n_distance (c_nominal "d") {ON_GOAL} (c_nominal "a")))', "3"),
]

# The `evaluation` domain's chain: static, derived and negative goal literals.
CHAIN = [
    ('(b_atomic_state "sunny" true)', "true"),
    ('(b_atomic_state "done" false)', "true"),
    ('(b_atomic_state "ready" true)', "false"),
    ('(b_atomic_goal "ready" false)', "true"),
    ('(b_atomic_goal "ready" true)', "false"),
    ('(b_atomic_goal "sunny" true)', "false"),
    ('(c_atomic_goal "clear" false)', "concept{1}"),
    ('(c_atomic_goal "free" true)', "concept{3}"),
    ('(c_atomic_goal "block" true)', "concept{0}"),
    ('(r_atomic_goal "on" false)', "role{(0, 1)}"),
    ('(r_atomic_goal "above" false)', "role{(2, 3)}"),
    ('(r_atomic_goal "link" false)', "role{(2, 3)}"),
    ('(r_atomic_state "link" false)', "role{" + ", ".join(f"({a}, {b})" for a in range(4) for b in range(4) if (a, b) not in ((0, 1), (1, 0))) + "}"),
    ('(c_atomic_state "free")', "concept{0}"),
    ('(n_count (r_atomic_state "link"))', "2"),
    ('(n_distance (c_nominal "a") (r_atomic_state "on") (c_nominal "d"))', "3"),
]

# The state holds done (and the derived ready) and sunny; the goal is not done, not ready and sunny.
NEGATIVE_GOAL = [
    ('(b_atomic_state "done" true)', "true"),
    ('(b_atomic_goal "done" false)', "true"),
    ('(b_atomic_goal "done" true)', "false"),
    ('(b_atomic_state "ready" true)', "true"),
    ('(b_atomic_goal "ready" false)', "true"),
    ('(b_atomic_goal "sunny" true)', "true"),
    ('(b_atomic_goal "sunny" false)', "false"),
]

# No objects at all: every concept and role is empty.
EMPTY = [
    "(c_top)",
    '(c_atomic_state "clear" false)',
    "(c_not (c_bot))",
    "(c_at_least 0 (r_universal))",
    "(c_fillers (r_universal))",
    "(c_all (r_universal) (c_bot))",
    "(r_universal)",
    "(r_complement (r_universal))",
    "(r_reflexive_transitive_closure (r_universal))",
    '(r_atomic_state "on" false)',
]

ARITHMETIC = [
    ("(n_add (n_const 4294967294) (n_const 1))", MAX),
    ("(n_add (n_const 4294967294) (n_const 2))", MAX),
    ("(n_add (n_const 4294967295) (n_const 0))", MAX),
    ("(n_add (n_const 3) (n_const 4))", 7),
    ("(n_sub (n_const 5) (n_const 7))", 0),
    ("(n_sub (n_const 7) (n_const 4294967295))", 0),
    ("(n_sub (n_const 4294967295) (n_const 7))", MAX),
    ("(n_sub (n_const 4294967295) (n_const 4294967295))", MAX),
    ("(n_sub (n_const 7) (n_const 5))", 2),
    ("(n_mul (n_const 0) (n_const 4294967295))", 0),
    ("(n_mul (n_const 4294967295) (n_const 0))", 0),
    ("(n_mul (n_const 4294967295) (n_const 1))", MAX),
    ("(n_mul (n_const 65535) (n_const 65537))", MAX),
    ("(n_mul (n_const 65536) (n_const 65536))", MAX),
    ("(n_mul (n_const 65535) (n_const 65535))", 4294836225),
    ("(n_div (n_const 7) (n_const 0))", MAX),
    ("(n_div (n_const 0) (n_const 0))", MAX),
    ("(n_div (n_const 4294967295) (n_const 5))", MAX),
    ("(n_div (n_const 7) (n_const 2))", 3),
    ("(n_div (n_const 7) (n_const 4294967295))", 0),
    ("(n_min (n_const 4294967295) (n_const 3))", 3),
    ("(n_min (n_const 4294967295) (n_const 4294967295))", MAX),
    ("(n_max (n_const 4294967295) (n_const 3))", MAX),
    ("(n_max (n_const 2) (n_const 3))", 3),
    ("(n_const 4294967295)", MAX),
]

COMPARISONS = [
    ("(b_lt (b_const false) (b_const true))", True),
    ("(b_lt (b_const true) (b_const true))", False),
    ("(b_gt (b_const false) (b_const true))", False),
    ("(b_ge (b_const true) (b_const false))", True),
    ("(b_le (b_const true) (b_const false))", False),
    ("(b_eq (b_const false) (b_const false))", True),
    ("(b_neq (b_const false) (b_const true))", True),
    ("(n_eq (n_add (n_const 4294967295) (n_const 1)) (n_const 4294967295))", True),
    ("(n_lt (n_const 5) (n_const 4294967295))", True),
    ("(n_ge (n_const 4294967295) (n_const 0))", True),
    ("(n_gt (n_const 4294967295) (n_const 4294967294))", True),
    ("(n_le (n_const 4294967295) (n_const 4294967294))", False),
    ("(n_neq (n_const 4294967295) (n_const 4294967295))", False),
    ("(n_eq (n_const 0) (n_const 0))", True),
    ("(b_const false)", False),
    ("(b_and (b_const true) (b_const false))", False),
    ("(b_or (b_const false) (b_const true))", True),
    ("(b_not (b_const false))", True),
]


@pytest.fixture(scope="module", params=["ground", "lifted"])
def blocks_state(request):
    return blocks(request.param)


@pytest.fixture(scope="module", params=["ground", "lifted"])
def chain_state(request):
    return UnsEvaluation("evaluation", "chain.pddl", request.param)


@pytest.mark.parametrize(("text", "expected"), BLOCKS)
def test_blocks(blocks_state, text, expected):
    assert blocks_state.text(text) == expected


@pytest.mark.parametrize(("text", "expected"), CHAIN)
def test_chain(chain_state, text, expected):
    assert chain_state.text(text) == expected


@pytest.mark.parametrize("kind", ["ground", "lifted"])
def test_negative_goal_facts(kind):
    evaluation = UnsEvaluation("evaluation", "negative_goal.pddl", kind)
    assert [evaluation.text(text) for text, _ in NEGATIVE_GOAL] == [expected for _, expected in NEGATIVE_GOAL]


@pytest.mark.parametrize(("text", "expected"), ARITHMETIC)
def test_saturating_arithmetic(blocks_state, text, expected):
    denotation = blocks_state.evaluate(text)
    assert str(denotation) == str(expected) and denotation.get() == expected


@pytest.mark.parametrize(("text", "expected"), COMPARISONS)
def test_comparisons_and_connectives(blocks_state, text, expected):
    assert blocks_state.evaluate(text).get() is expected


def test_without_objects_every_concept_and_role_is_empty():
    evaluation = UnsEvaluation("evaluation", "empty.pddl")
    indices = {"concept": set(), "role": set()}
    for text in EMPTY:
        denotation = evaluation.evaluate(text)
        category = str(denotation).split("{")[0]
        assert str(denotation) == category + "{}"
        indices[category].add(denotation.get_index().value())
    assert indices == {"concept": {0}, "role": {0}}
    assert evaluation.text("(n_count (c_top))") == "0"
    assert evaluation.text("(b_nonempty (c_top))") == "false"
    assert evaluation.text("(n_distance (c_top) (r_universal) (c_top))") == str(MAX)


def test_thirty_three_objects():
    evaluation = UnsEvaluation("evaluation", "objects33.pddl")
    assert [item.get_name() for item in evaluation.evaluate("(c_top)")] == [f"o{i}" for i in range(33)]
    assert evaluation.evaluate("(r_complement (r_complement (r_universal)))") == evaluation.evaluate("(r_universal)")
    assert evaluation.evaluate('(r_complement (r_atomic_state "link"))') == evaluation.evaluate("(r_universal)")
    assert evaluation.text("(n_count (r_universal))") == str(33 * 33)
    assert evaluation.text('(c_not (c_atomic_state "clear"))') == "concept{" + ", ".join(map(str, range(32))) + "}"


def test_interning():
    evaluation = blocks()
    # Children are not interned: the root takes index 0, a later (c_top) index 1.
    assert evaluation.evaluate('(c_and (c_top) (c_atomic_state "holding"))').get_index().value() == 0
    assert evaluation.evaluate("(c_top)").get_index().value() == 1
    assert evaluation.evaluate("(c_top)").get_index().value() == 1
    assert evaluation.evaluate('(c_atomic_state "clear")').get_index().value() == 1
    assert evaluation.evaluate('(c_atomic_state "holding")').get_index().value() == 0
    numbers = [evaluation.evaluate(text) for text in ("(n_count (c_top))", "(n_const 4)", "(n_add (n_const 1) (n_const 3))", "(n_const 5)")]
    assert [number.get_index().value() for number in numbers] == [0, 0, 0, 1]


def test_a_repository_holds_at_most_two_booleans():
    evaluation = blocks()
    indices = {}
    for text, expected in COMPARISONS + [(text, expected == "true") for text, expected in BLOCKS if expected in ("true", "false")]:
        indices.setdefault(expected, set()).add(evaluation.evaluate(text).get_index().value())
    assert sorted(indices) == [False, True]
    assert all(len(index) == 1 for index in indices.values()) and indices[False] != indices[True]


@pytest.mark.parametrize("category", ["concept", "role", "boolean", "numerical"])
def test_a_constructor_without_kind_raises_and_interns_nothing(category):
    evaluation = blocks()
    with pytest.raises(RuntimeError, match="^variant::apply: no value$"):
        probe.empty_category(evaluation.constructors, category).evaluate(evaluation.context)
    sample = {"concept": "(c_top)", "role": "(r_universal)", "boolean": "(b_const true)", "numerical": "(n_const 1)"}[category]
    assert evaluation.evaluate(sample).get_index().value() == 0
