"""Views, and the objects that keep them, used after their repository's clear(): once a record made
after the clear holds a view's index, every use of the view but `get_index` raises IndexError naming
the clear, in every family, instead of reading that record. A view of a repository that was not
cleared, and a view made after the clear, read their own records. A constructor repository refuses
clear() while a policy repository over it holds records."""

import dl_probes as probe
import duvur
import pytest
from redozurarov.serialization import Dictionaries
from stale_views import CLEARED, EXECUTION_CLEARED, held_cleared
from vurevoz._vurevoz import datasets, kr, serialization

P, X, U = kr.ps.base, kr.ps.ext, kr.uns
S, N = kr.dl.base.semantics, kr.dl.base.cnf_grammar

DOMAIN = """(define (domain gripper) (:requirements :strips :typing) (:types room ball gripper) (:constants left right - gripper)
  (:predicates (at-robby ?r - room) (at ?b - ball ?r - room) (free ?g - gripper) (carry ?b - ball ?g - gripper))
  (:action move :parameters (?from ?to - room) :precondition (at-robby ?from) :effect (and (at-robby ?to) (not (at-robby ?from))))
  (:action pick :parameters (?b - ball ?r - room ?g - gripper) :precondition (and (at ?b ?r) (at-robby ?r) (free ?g))
    :effect (and (carry ?b ?g) (not (at ?b ?r)) (not (free ?g))))
  (:action drop :parameters (?b - ball ?r - room ?g - gripper) :precondition (and (carry ?b ?g) (at-robby ?r))
    :effect (and (at ?b ?r) (free ?g) (not (carry ?b ?g)))))"""
PROBLEM = (
    "(define (problem p) (:domain gripper) (:objects rooma roomb - room ball1 - ball)"
    " (:init (at-robby rooma) (free left) (free right) (at ball1 rooma)) (:goal (and (at ball1 roomb))))"
)
HOLDING = '(b_nonempty (r_atomic_state "carry"))'
FREE = '(b_nonempty (c_atomic_state "free"))'


def sketch_text(symbol, feature, expression):
    return (
        f"(:sketch (:features (:boolean (:symbol {feature}) (:expression {expression})))"
        f" (:rules (:rule (:symbol {symbol}) (:expression (:conditions (negative {feature})) (:effects (positive {feature}))))))"
    )


def program_text(module, state, feature, expression):
    return (
        f"(:program (:entry {module}) (:module (:symbol {module}) (:arguments) (:registers) (:entry {state}) (:memory {state} s1)"
        f" (:features (:boolean (:symbol {feature}) (:expression {expression})))"
        f" (:rules (:rule (:symbol {module}_rule) (:expression (:source-memory {state}) (:target-memory s1)"
        f" (:sketch (:conditions) (:effects (positive {feature}))))))))"
    )


def classifier_text(symbol, feature, expression):
    return f"(:classifier (:symbol {symbol}) (:features (:boolean (:symbol {feature}) (:expression {expression}))) (:expression (or (and {feature}))))"


class Gripper:
    """A ground task context over a one-ball gripper task, with makers of the first records of each
    family and of other records that take their indices after a clear."""

    def __init__(self):
        self.task = duvur.LiftedPlanningTask.from_text(duvur.PlanningDomain.from_text(DOMAIN), PROBLEM)
        self.domain = self.task.domain
        search = datasets.GroundTaskSearchContext(duvur.GroundSearchTask(duvur.ground(self.task)), duvur.ExecutionContext())
        self.context = kr.GroundTaskContext(kr.DomainContext(self.domain), search)
        domain_context = self.context.domain_context
        self.base, self.ext, self.uns = domain_context.base_repository, domain_context.ext_repository, domain_context.uns_repository
        self.initial = search.state_repository.get_initial_state()
        self.grammars = kr.dl.base.grammar.ConstructorRepositoryFactory().create(self.domain)
        self.normal_forms = N.ConstructorRepositoryFactory().create(self.domain)
        self.constructors = {
            "base": S.ConstructorRepositoryFactory().create(self.domain),
            "ext": kr.dl.ext.ConstructorRepositoryFactory().create(self.domain),
            "uns": kr.dl.uns.ConstructorRepositoryFactory().create(self.domain),
        }

    def sketch(self, other=False):
        text = sketch_text("other", "here", FREE) if other else sketch_text("pick", "holding", HOLDING)
        return P.dl.parse_sketch(text, self.domain, self.base)

    def program(self, other=False):
        text = program_text("other", "t0", "here", FREE) if other else program_text("main", "s0", "holding", HOLDING)
        return X.dl.parse_module_program(text, self.domain, self.ext)

    def classifier(self, other=False):
        text = classifier_text("other", "here", FREE) if other else classifier_text("holds", "holding", HOLDING)
        return U.dl.parse_classifier(text, self.domain, self.uns)

    def constructor(self, family, other=False):
        parse = {"base": probe.parse_base, "ext": probe.parse_ext, "uns": probe.parse_uns}[family]
        return parse(FREE if other else HOLDING, self.constructors[family])

    def grammar(self, other=False):
        return kr.dl.base.parse_grammar("((b (b_nonempty c)) (c (c_bot)))" if other else "((a (c_top)))", self.domain.get_domain(), self.grammars)

    def normal_form(self, other=False):
        return N.translate(self.grammar(other), self.normal_forms)

    def execution_state(self, other=False):
        return X.GroundSuccessorExpander(self.context, self.program(other)).initial_state()

    def state_context(self, semantics=S):
        return semantics.GroundEvaluationContext(self.initial, S.Builder(), S.DenotationRepositoryFactory().create(self.domain))


# Per view: how a Gripper makes it (`other`: a record that takes its index after a clear), the
# repository whose clear leaves it stale, and one getter. Grammars have no tables to serialize into.
VIEWS = {
    "base constructor": (lambda g, other: g.constructor("base", other), lambda g: g.constructors["base"], lambda v: v.syntactic_complexity()),
    "base kind": (lambda g, other: probe.held(g.constructor("base", other)), lambda g: g.constructors["base"], lambda v: v.get_arg()),
    "ext constructor": (lambda g, other: g.constructor("ext", other), lambda g: g.constructors["ext"], lambda v: v.syntactic_complexity()),
    "uns constructor": (lambda g, other: g.constructor("uns", other), lambda g: g.constructors["uns"], lambda v: v.syntactic_complexity()),
    "grammar": (lambda g, other: g.grammar(other), lambda g: g.grammars, str),
    "normal-form grammar": (lambda g, other: g.normal_form(other), lambda g: g.normal_forms, str),
    "sketch": (lambda g, other: g.sketch(other), lambda g: g.base, lambda v: v.get_rules()),
    "sketch rule": (lambda g, other: g.sketch(other).get_rules()[0], lambda g: g.base, lambda v: v.get_symbol()),
    "sketch feature": (lambda g, other: g.sketch(other).get_boolean_features()[0], lambda g: g.base, lambda v: v.get_expression()),
    "condition": (lambda g, other: g.sketch(other).get_rules()[0].get_conditions()[0], lambda g: g.base, lambda v: v.get_variant()),
    "program": (lambda g, other: g.program(other), lambda g: g.ext, lambda v: v.get_modules()),
    "module": (lambda g, other: g.program(other).get_entry_module(), lambda g: g.ext, lambda v: v.get_name()),
    "memory state": (lambda g, other: g.program(other).get_entry_module().get_entry_memory_state(), lambda g: g.ext, lambda v: v.get_name()),
    "module rule": (lambda g, other: g.program(other).get_entry_module().get_memory_transitions()[0][0], lambda g: g.ext, lambda v: v.get_symbol()),
    "classifier": (lambda g, other: g.classifier(other), lambda g: g.uns, lambda v: v.get_clauses()),
    "execution state": (lambda g, other: g.execution_state(other), lambda g: g.ext, lambda v: v.call_stack),
    "call stack": (lambda g, other: g.execution_state(other).call_stack, lambda g: g.ext, lambda v: v.module),
}
WITHOUT_TABLE = {"grammar", "normal-form grammar"}


def registry(view):
    """A registry with a table of the view's class, rows without columns."""
    dictionaries = Dictionaries()
    serialization.register_table(dictionaries, type(view), "values", "v", fields=[])
    return dictionaries


def uses(name, view):
    """What the view `name` of VIEWS is used for from Python."""
    calls = [lambda: str(view), lambda: repr(view), lambda: view == view, lambda: view < view, lambda: hash(view)]
    if name not in WITHOUT_TABLE:
        calls.append(lambda: serialization.serialize(registry(view), view))
    return calls


@pytest.mark.parametrize("name", VIEWS)
def test_a_view_refuses_every_use_once_another_record_took_its_index(name):
    make, repository, read = VIEWS[name]
    gripper = Gripper()
    view = make(gripper, False)
    index = view.get_index() if hasattr(view, "get_index") else None
    repository(gripper).clear()
    make(gripper, True)
    message = EXECUTION_CLEARED if name in ("execution state", "call stack") else CLEARED
    for call in [*uses(name, view), lambda: read(view)]:
        with pytest.raises(IndexError, match=message):
            call()
    # Reading the number is harmless: the index answers as it was.
    if index is not None:
        assert view.get_index() == index


@pytest.mark.parametrize("name", VIEWS)
def test_views_of_another_repository_and_views_made_after_the_clear_read_their_records(name):
    make, repository, read = VIEWS[name]
    kept, cleared = Gripper(), Gripper()
    view = make(kept, False)
    make(cleared, False)
    text = str(view)
    repository(cleared).clear()
    again = make(cleared, True)
    assert str(view) == text and view == view and isinstance(hash(view), int)
    read(view)
    assert str(again) == str(make(Gripper(), True)) and again == again and isinstance(hash(again), int)
    read(again)
    if name not in WITHOUT_TABLE:
        assert serialization.serialize(registry(again), again) == "v0"


def sketch_search(gripper, sketch, options=None):
    return P.find_ground_solution(gripper.context, sketch, options or P.GroundSketchSearchOptions())


def with_classifier(options, classifier):
    options.classifier = classifier
    return options


def expander_after_clear(gripper):
    """A sketch expander made before the clear, and its context at the initial state."""
    expander = P.SuccessorExpander(gripper.context, gripper.sketch())
    return expander, expander.context_at(gripper.initial)


def ruled_edge_label(gripper):
    """The label of an edge of the sketch search's proof graph that a rule of the sketch takes."""
    graph = sketch_search(gripper, gripper.sketch()).graph
    return next(label for label in map(graph.get_edge_property, graph.get_edge_indices()) if label.rule is not None)


# Per use of an old view or of an object that keeps one: what the use needs made before the clear
# (from a Gripper), the repository cleared and refilled, the use, and the message it raises.
HOLDERS = {
    "sketch search": (Gripper.sketch, "base", lambda g, sketch: sketch_search(g, sketch), CLEARED),
    "sketch termination": (Gripper.sketch, "base", lambda g, sketch: P.dl.structural_termination(sketch), CLEARED),
    "incomplete sketch termination": (Gripper.sketch, "base", lambda g, sketch: P.dl.incomplete_structural_termination(sketch), CLEARED),
    "sketch expander made after the clear": (Gripper.sketch, "base", lambda g, sketch: P.SuccessorExpander(g.context, sketch), CLEARED),
    "labeled_successors of a sketch expander": (
        expander_after_clear,
        "base",
        lambda g, made: made[0].labeled_successors(made[1]),
        held_cleared("The successor expander's sketch"),
    ),
    "context_at of a sketch expander": (
        expander_after_clear,
        "base",
        lambda g, made: made[0].context_at(g.initial),
        held_cleared("The successor expander's sketch"),
    ),
    "matching_rule of a sketch expander": (
        expander_after_clear,
        "base",
        lambda g, made: made[0].matching_rule(made[1], g.initial),
        held_cleared("The successor expander's sketch"),
    ),
    "rule compatibility": (
        lambda g: g.sketch().get_rules()[0],
        "base",
        lambda g, rule: rule.is_compatible_with(
            P.dl.GroundEvaluationContext(g.initial, g.initial, S.Builder(), S.DenotationRepositoryFactory().create(g.domain))
        ),
        CLEARED,
    ),
    "feature evaluation": (
        lambda g: g.sketch().get_boolean_features()[0],
        "base",
        lambda g, feature: feature.evaluate(g.state_context()),
        CLEARED,
    ),
    "constructor evaluation": (
        lambda g: g.constructor("base"),
        "base constructors",
        lambda g, constructor: constructor.evaluate(g.state_context()),
        CLEARED,
    ),
    "cached constructor evaluation": (
        lambda g: g.constructor("base"),
        "base constructors",
        lambda g, constructor: constructor.evaluate(g.state_context(), S.DenotationCaches()),
        CLEARED,
    ),
    "grammar translation": (Gripper.grammar, "grammars", lambda g, grammar: N.translate(grammar, g.normal_forms), CLEARED),
    "program search": (
        Gripper.program,
        "ext",
        lambda g, program: X.find_ground_solution(g.context, program, X.GroundModuleProgramSearchOptions()),
        CLEARED,
    ),
    "program termination": (Gripper.program, "ext", lambda g, program: X.dl.structural_termination(program), CLEARED),
    "module termination": (lambda g: g.program().get_entry_module(), "ext", lambda g, module: X.dl.structural_termination(module), CLEARED),
    "program expander made after the clear": (Gripper.program, "ext", lambda g, program: X.GroundSuccessorExpander(g.context, program), CLEARED),
    "a program expander's steps": (
        lambda g: X.GroundSuccessorExpander(g.context, g.program()),
        "ext",
        lambda g, expander: expander.initial_state(),
        held_cleared("The successor expander's program"),
    ),
    "an execution evaluation context": (
        lambda g: X.GroundEvaluationContext(g.context.execution_repository, g.context.execution_builder, g.program(), g.execution_state()),
        "ext",
        lambda g, context: context.intern(X.ExecutionPhase.INTERNAL),
        held_cleared("The evaluation context's program"),
    ),
    "classification": (Gripper.classifier, "uns", lambda g, classifier: U.classify(classifier, g.state_context(kr.dl.uns.semantics)), CLEARED),
    "the classifier of sketch search options": (
        lambda g: with_classifier(P.GroundSketchSearchOptions(), g.classifier()),
        "uns",
        lambda g, options: sketch_search(g, g.sketch(), options),
        held_cleared("The search options' classifier"),
    ),
    "assigning a classifier to search options": (
        Gripper.classifier,
        "uns",
        lambda g, classifier: with_classifier(P.GroundSketchSearchOptions(), classifier),
        CLEARED,
    ),
    "the classifier of program search options": (
        lambda g: with_classifier(X.GroundModuleProgramSearchOptions(), g.classifier()),
        "uns",
        lambda g, options: X.find_ground_solution(g.context, g.program(), options),
        held_cleared("The search options' classifier"),
    ),
    **{
        f"the {use} of a sketch proof edge label": (ruled_edge_label, "base", lambda g, label, call=call: call(label), CLEARED)
        for use, call in {"text": str, "comparison": lambda label: label == label, "hash": hash}.items()
    },
}
REFILLS = {
    "base": Gripper.sketch,
    "ext": Gripper.program,
    "uns": Gripper.classifier,
    "base constructors": lambda g, other: g.constructor("base", other),
    "grammars": Gripper.grammar,
}


@pytest.mark.parametrize("name", HOLDERS)
def test_searches_tests_expanders_and_options_refuse_what_was_made_before_the_clear(name):
    make, cleared, use, message = HOLDERS[name]
    gripper = Gripper()
    made = make(gripper)
    repository = gripper.constructors["base"] if cleared == "base constructors" else getattr(gripper, cleared)
    repository.clear()
    REFILLS[cleared](gripper, True)
    with pytest.raises(IndexError, match=message):
        use(gripper, made)


# Per policy family: the record a Gripper makes in its policy repository, and the first feature of it.
POLICY_RECORDS = {
    "base": (Gripper.sketch, lambda sketch: sketch.get_boolean_features()[0]),
    "ext": (Gripper.program, lambda program: program.get_entry_module().get_boolean_features()[0]),
    "uns": (Gripper.classifier, lambda classifier: classifier.get_features()[0]),
}


@pytest.mark.parametrize("family", POLICY_RECORDS)
def test_a_constructor_repository_refuses_clear_while_a_policy_repository_over_it_holds_records(family):
    make, feature_of = POLICY_RECORDS[family]
    gripper = Gripper()
    policies = getattr(gripper, family)
    constructors = policies.get_dl_repository()
    constructors.clear()  # the policy repository holds nothing yet
    record = make(gripper)
    text = str(record)
    with pytest.raises(
        RuntimeError,
        match="^The constructor repository cannot be cleared while a policy repository over it holds records: clear the policy repository first.$",
    ):
        constructors.clear()
    # Nothing changed: the records still read their constructors.
    assert str(record) == text and str(feature_of(record).get_expression()) == HOLDING
    policies.clear()
    constructors.clear()
    assert str(feature_of(make(gripper, True)).get_expression()) == FREE
