"""Evaluating Ext constructors: the Ext evaluation contexts, the kinds both families share (Base
path and Ext path side by side), and the register and argument kinds with the registers and call
arguments that `dl_probes.ext_evaluate` gives a natively made context.

The chain task has objects a, b, c, d (0 to 3): on {(a, b), (b, c), (c, d)}, clear {a}, link
{(a, b), (b, a)}; objects33 has o0 to o32, all blocks, o32 clear and on {(o0, o32)}.
"""

import gc
import sys

import dl_probes as probe
import pytest
from dl_helpers import declare
from evaluation_helpers import E, Evaluation, S

MAX = 4294967295
KINDS = ["ground", "lifted"]

# Per fixture task, (constructor text, denotation text) of kinds both families share.
SHARED = {
    "chain.pddl": [
        ("(c_bot)", "concept{}"),
        ("(c_not (c_top))", "concept{}"),
        ('(c_atomic_state "clear" false)', "concept{1, 2, 3}"),
        ('(c_atomic_goal "clear" false)', "concept{1}"),
        ('(c_and (c_atomic_state "block") (c_not (c_nominal "b")))', "concept{0, 2, 3}"),
        ('(c_or (c_one_of "d") (c_atomic_state "clear"))', "concept{0, 3}"),
        ('(c_all (r_atomic_state "on") (c_not (c_nominal "d")))', "concept{0, 1, 3}"),
        ('(c_some (r_atomic_state "on") (c_atomic_state "clear" false))', "concept{0, 1, 2}"),
        ('(c_at_least 1 (r_atomic_state "link") (c_atomic_state "clear"))', "concept{1}"),
        ('(c_subset (r_atomic_state "link") (r_atomic_state "edge"))', "concept{0, 2, 3}"),
        ('(c_fillers (r_atomic_state "on") "c")', "concept{1}"),
        ('(r_inverse (r_atomic_state "on"))', "role{(1, 0), (2, 1), (3, 2)}"),
        ('(r_composition (r_atomic_state "on") (r_atomic_state "on"))', "role{(0, 2), (1, 3)}"),
        ('(r_transitive_closure (r_atomic_state "link"))', "role{(0, 0), (0, 1), (1, 0), (1, 1)}"),
        ('(r_restriction (r_atomic_state "on") (c_one_of "b" "d"))', "role{(0, 1), (2, 3)}"),
        ('(r_identity (c_atomic_goal "held" true))', "role{(2, 2)}"),
        ('(b_nonempty (r_atomic_goal "on" true))', "true"),
        ('(b_atomic_state "done" true)', "false"),
        ('(n_count (r_transitive_closure (r_atomic_state "on")))', "6"),
        ('(n_distance (c_nominal "a") (r_atomic_state "on") (c_nominal "d"))', "3"),
        ('(n_distance (c_nominal "d") (r_atomic_state "on") (c_nominal "a"))', str(MAX)),
    ],
    "empty.pddl": [
        ("(c_top)", "concept{}"),
        ("(c_not (c_bot))", "concept{}"),
        ('(c_atomic_state "clear" false)', "concept{}"),
        ("(r_reflexive_transitive_closure (r_universal))", "role{}"),
        ("(b_nonempty (c_top))", "false"),
        ('(b_atomic_state "sunny" true)', "true"),
        ("(n_count (r_universal))", "0"),
        ("(n_distance (c_top) (r_universal) (c_top))", str(MAX)),
    ],
    "objects33.pddl": [
        ("(c_top)", "concept{" + ", ".join(map(str, range(33))) + "}"),
        ('(c_not (c_atomic_state "clear"))', "concept{" + ", ".join(map(str, range(32))) + "}"),
        ('(c_some (r_atomic_state "on") (c_atomic_state "clear"))', "concept{0}"),
        ("(n_count (r_universal))", str(33 * 33)),
        ('(n_count (r_complement (r_atomic_state "on")))', str(33 * 33 - 1)),
        ('(n_distance (c_nominal "o0") (r_atomic_state "on") (c_atomic_state "clear"))', "1"),
        ('(r_identity (c_nominal "o32"))', "role{(32, 32)}"),
    ],
}
SHARED_CASES = [(problem, text, expected) for problem, rows in SHARED.items() for text, expected in rows]


def ext_evaluation(problem="chain.pddl", kind="ground"):
    """An Ext evaluation with the declarations of the reference kinds: concept registers x (slot
    0) and w (slot 3), role register y (slot 0), arguments of identifier 0 and, named by a `1`,
    of identifier 1 in every category, and registers named by `max` with identifier MAX."""
    evaluation = Evaluation(problem, kind, family="ext")
    for declaration, name, identifier in [
        ("ConceptRegister", "x", 0),
        ("ConceptRegister", "w", 3),
        ("ConceptRegister", "cmax", MAX),
        ("RoleRegister", "y", 0),
        ("RoleRegister", "rmax", MAX),
    ]:
        declare(evaluation.constructors, declaration, name, identifier)
    for category in ["Concept", "Role", "Boolean", "Numerical"]:
        for identifier in (0, 1):
            declare(evaluation.constructors, f"{category}Argument", f"{category[0].lower()}{identifier}", identifier)
        declare(evaluation.constructors, f"{category}Argument", f"{category[0].lower()}max", MAX)
    return evaluation


@pytest.mark.parametrize("kind", KINDS)
@pytest.mark.parametrize("problem,text,expected", SHARED_CASES)
def test_shared_kinds_give_the_same_denotations_in_both_families(problem, text, expected, kind):
    base, ext = Evaluation(problem, kind), Evaluation(problem, kind, family="ext")
    assert ext.context.__class__.__module__.endswith("ext.semantics")
    assert (base.text(text), ext.text(text)) == (expected, expected)


@pytest.mark.parametrize("kind", KINDS)
def test_equal_sets_share_one_index(kind):
    evaluation = Evaluation("chain.pddl", kind, family="ext")
    first = evaluation.evaluate('(c_some (r_atomic_state "on") (c_top))')
    assert evaluation.evaluate('(c_some (r_atomic_state "on") (c_top))') == first
    assert evaluation.evaluate("(c_bot)").get_index() == evaluation.evaluate("(c_not (c_top))").get_index()


@pytest.mark.parametrize("kind", KINDS)
def test_contexts_take_a_state_of_their_kind_and_constructors_of_their_family(kind):
    ext, other = Evaluation("chain.pddl", kind, family="ext"), Evaluation("chain.pddl", "lifted" if kind == "ground" else "ground")
    Context = getattr(E, f"{kind.capitalize()}EvaluationContext")
    assert type(ext.context) is Context
    with pytest.raises(TypeError):
        Context(other.state, ext.builder, ext.denotations)
    base_context = getattr(S, f"{kind.capitalize()}EvaluationContext")(ext.state, ext.builder, ext.denotations)
    with pytest.raises(TypeError):
        ext.parse("(c_top)").evaluate(base_context)
    with pytest.raises(TypeError):
        probe.parse_base("(c_top)", Evaluation("chain.pddl", kind).constructors).evaluate(ext.context)
    context = Context(state=ext.state, builder=ext.builder, denotation_repository=ext.denotations)
    assert str(ext.parse("(c_top)").evaluate(context=context)) == "concept{0, 1, 2, 3}"


def test_get_state_is_a_new_copy_that_keeps_the_context_alive():
    evaluation = Evaluation("chain.pddl", family="ext")
    context = E.GroundEvaluationContext(evaluation.state, evaluation.builder, evaluation.denotations)
    references = sys.getrefcount(context)
    first, second = context.get_state(), context.get_state()
    assert first is not second and first == second == evaluation.state
    assert sys.getrefcount(context) == references + 2
    del context
    gc.collect()
    assert first == evaluation.state and first.get_index() == evaluation.state.get_index()


def test_the_context_and_its_denotations_keep_what_they_need_alive():
    evaluation = Evaluation("chain.pddl", family="ext")
    domain = evaluation.task.get_planning_domain()
    context = E.GroundEvaluationContext(evaluation.state, S.Builder(), S.DenotationRepositoryFactory().create(domain))
    gc.collect()
    concept = evaluation.parse('(c_not (c_atomic_state "clear"))').evaluate(context)
    role = evaluation.parse('(r_inverse (r_atomic_state "edge"))').evaluate(context)
    del context
    gc.collect()
    assert str(concept) == "concept{1, 2, 3}" and [item.get_name() for item in concept] == ["b", "c", "d"]
    assert str(role) == "role{(0, 2), (1, 0)}"


# Reference kinds in a context made in Python: registers empty, no arguments.
PYTHON_CONTEXT = [
    ("(c_register x)", "concept{}"),
    ("(c_register w)", "concept{}"),
    ("(r_register y)", "role{}"),
    ("(b_nonempty (c_register x))", "false"),
    ("(n_count (r_register y))", "0"),
    ("(c_argument c0)", IndexError("concept argument identifier 0 is out of range; argument count is 0.")),
    ("(r_argument r1)", IndexError("role argument identifier 1 is out of range; argument count is 0.")),
    ("(b_argument b0)", IndexError("boolean argument identifier 0 is out of range; argument count is 0.")),
    ("(n_argument n0)", IndexError("numerical argument identifier 0 is out of range; argument count is 0.")),
    ("(c_argument cmax)", IndexError(f"concept argument identifier {MAX} is out of range; argument count is 0.")),
    ("(c_register cmax)", IndexError(f"concept register identifier {MAX} is out of range; max registers is 4.")),
    ("(r_register rmax)", IndexError(f"role register identifier {MAX} is out of range; max registers is 4.")),
    ("(b_nonempty (c_and (c_top) (c_register cmax)))", IndexError(f"concept register identifier {MAX} is out of range; max registers is 4.")),
]


@pytest.mark.parametrize("kind", KINDS)
@pytest.mark.parametrize("text,expected", PYTHON_CONTEXT)
def test_reference_kinds_in_a_context_made_in_python(text, expected, kind):
    evaluation = ext_evaluation(kind=kind)
    if isinstance(expected, Exception):
        with pytest.raises(type(expected)) as error:
            evaluation.evaluate(text)
        assert str(error.value) == str(expected)
        assert evaluation.text("(c_top)") == "concept{0, 1, 2, 3}"
    else:
        assert evaluation.text(text) == expected


def test_constructors_without_kind_raise():
    evaluation = Evaluation("chain.pddl", family="ext")
    for category in ["concept", "role", "boolean", "numerical"]:
        with pytest.raises(RuntimeError, match="^variant::apply: no value$"):
            probe.empty_category(evaluation.constructors, category).evaluate(evaluation.context)
    assert evaluation.evaluate("(c_top)").get_index().value() == 0


def denotations_of(evaluation, texts):
    return [evaluation.evaluate(text) for text in texts]


# (constructor text, keyword arguments of ext_evaluate, expected text or error); the arguments
# name denotations of the chain task by their constructor texts.
REFERENCES = [
    ("(c_register x)", dict(concept_registers=[2]), "concept{2}"),
    ("(c_register w)", dict(concept_registers=[0, None, None, 1]), "concept{1}"),
    ("(c_register w)", dict(concept_registers=[0]), "concept{}"),
    ("(r_register y)", dict(role_registers=[(3, 1)]), "role{(3, 1)}"),
    ("(r_register y)", dict(role_registers=[None, (0, 1)]), "role{}"),
    ("(c_some (r_register y) (c_register x))", dict(concept_registers=[1], role_registers=[(3, 1)]), "concept{3}"),
    # Objects at or above the object count are no objects of the state's task.
    ("(c_register x)", dict(concept_registers=[99]), "concept{}"),
    ("(c_register x)", dict(concept_registers=[MAX]), "concept{}"),
    ("(r_register y)", dict(role_registers=[(1, 99)]), "role{}"),
    ("(r_register y)", dict(role_registers=[(99, 1)]), "role{}"),
    ("(c_argument c0)", dict(concepts=['(c_atomic_state "clear" false)']), "concept{1, 2, 3}"),
    ("(c_argument c1)", dict(concepts=["(c_bot)", '(c_one_of "b")']), "concept{1}"),
    ("(r_argument r0)", dict(roles=['(r_atomic_state "on")']), "role{(0, 1), (1, 2), (2, 3)}"),
    ("(r_inverse (r_argument r0))", dict(roles=['(r_atomic_state "link")']), "role{(0, 1), (1, 0)}"),
    ("(n_count (c_argument c0))", dict(concepts=['(c_one_of "a" "c" "d")']), "3"),
    ("(b_argument b1)", dict(booleans=["(b_nonempty (c_top))", "(b_nonempty (c_bot))"]), "false"),
    ("(b_argument b0)", dict(booleans=["(b_nonempty (c_top))"]), "true"),
    ("(n_argument n0)", dict(numericals=['(n_distance (c_nominal "d") (r_atomic_state "on") (c_nominal "a"))']), str(MAX)),
    ("(n_argument n1)", dict(numericals=["(n_count (c_bot))", "(n_count (r_universal))"]), "16"),
    ("(b_argument b1)", dict(booleans=["(b_nonempty (c_top))"]), IndexError("boolean argument identifier 1 is out of range; argument count is 1.")),
    ("(n_argument nmax)", dict(numericals=["(n_count (c_top))"]), IndexError(f"numerical argument identifier {MAX} is out of range; argument count is 1.")),
    ("(c_argument c1)", dict(concepts=["(c_top)"]), IndexError("concept argument identifier 1 is out of range; argument count is 1.")),
    ("(r_argument r1)", dict(roles=["(r_universal)"]), IndexError("role argument identifier 1 is out of range; argument count is 1.")),
    ("(c_register x)", dict(concept_registers=[None] * 5), ValueError()),
    ("(r_register y)", dict(role_registers=[None] * 5), ValueError()),
    ("(c_argument c0)", dict(concepts=["(r_universal)"]), TypeError()),
    ("(b_argument b0)", dict(booleans=["(n_count (c_top))"]), TypeError()),
]


@pytest.mark.parametrize("kind", KINDS)
@pytest.mark.parametrize("text,arguments,expected", REFERENCES)
def test_reference_kinds_read_registers_and_arguments(text, arguments, expected, kind):
    evaluation = ext_evaluation(kind=kind)
    # Argument values come from a Base evaluation of the same state into another repository.
    source = Evaluation("chain.pddl", kind)
    arguments = {
        name: [value if isinstance(value, (int, tuple, type(None))) else source.evaluate(value) for value in values] for name, values in arguments.items()
    }
    run = lambda: probe.ext_evaluate(evaluation.parse(text), evaluation.state, evaluation.builder, evaluation.denotations, **arguments)
    if isinstance(expected, Exception):
        with pytest.raises(type(expected)) as error:
            run()
        if str(expected):
            assert str(error.value) == str(expected)
    else:
        assert str(run()) == expected


def test_an_argument_of_another_repository_gives_the_record_of_the_contexts_repository():
    evaluation, source = ext_evaluation(), Evaluation("chain.pddl")
    texts = ['(c_atomic_state "clear" false)', '(r_atomic_state "on")', "(b_nonempty (c_top))", "(n_count (r_universal))"]
    evaluation.evaluate("(c_top)")
    direct = denotations_of(evaluation, texts)
    given = denotations_of(source, texts)
    assert [value.get_index().value() for value in given] == [0, 0, 0, 0]
    results = [
        probe.ext_evaluate(evaluation.parse(text), evaluation.state, evaluation.builder, evaluation.denotations, **{name: [value]})
        for text, name, value in zip(
            ["(c_argument c0)", "(r_argument r0)", "(b_argument b0)", "(n_argument n0)"], ["concepts", "roles", "booleans", "numericals"], given
        )
    ]
    assert results == direct and results != given


def test_an_argument_of_another_object_count_raises():
    evaluation, wide = ext_evaluation(), Evaluation("objects33.pddl")
    before = evaluation.text("(c_top)")
    for text, name, value in [("(c_argument c0)", "concepts", "(c_top)"), ("(r_argument r0)", "roles", "(r_universal)")]:
        with pytest.raises(ValueError, match="^BitsetSpan operands must have the same size.$"):
            probe.ext_evaluate(evaluation.parse(text), evaluation.state, evaluation.builder, evaluation.denotations, **{name: [wide.evaluate(value)]})
    assert evaluation.text("(c_top)") == before and evaluation.evaluate("(c_top)").get_index().value() == 0


def test_a_result_of_ext_evaluate_keeps_its_denotation_repository_alive():
    evaluation = ext_evaluation()
    domain = evaluation.task.get_planning_domain()
    result = probe.ext_evaluate(
        evaluation.parse("(r_register y)"), evaluation.state, S.Builder(), S.DenotationRepositoryFactory().create(domain), role_registers=[(2, 3)]
    )
    gc.collect()
    assert str(result) == "role{(2, 3)}" and [(a.get_name(), b.get_name()) for a, b in result] == [("c", "d")]
