"""What a running sketch search, module-program search or structural termination test refuses: every
write into the policy repositories it reads and the clearing of their constructor repositories, with
`RuntimeError` and nothing changed; reads and interning constructors stay allowed, and the writes
work again once the reader has ended, however it ended. Also the refusal of a sketch, a program's
rule or a program that the task context's repositories do not hold."""

import _thread
import threading
import time
from datetime import timedelta

import pytest
from expander_helpers import Expansion
from module_helpers import feature, group, load_body, module, program
from search_helpers import gripper_problem, planning_task, task_context
from vurevoz._vurevoz import kr

P, X, U = kr.ps.base, kr.ps.ext, kr.uns
D, XD = P.dl, X.dl
IN_USE = "The repository is in use by a running search, termination test or feature generation."
# A sketch and a program whose features are new to the repositories of a fresh domain context.
NEW_SKETCH = (
    '(:sketch (:features (:boolean (:symbol located) (:expression (b_nonempty (r_atomic_state "at")))))'
    " (:rules (:rule (:symbol r) (:expression (:conditions (negative located)) (:effects (positive located))))))"
)
LOOP = (
    "(:program (:entry m) (:module (:symbol m) (:arguments) (:registers) (:entry m0) (:memory m0) (:features) (:rules "
    + group("loop", "(:sketch (:conditions) (:effects))", source="m0", target="m0")
    + ")))"
)
NEW_MODULE = (
    '(:module (:symbol n) (:arguments) (:registers) (:entry n0) (:memory n0) (:features (:boolean (:symbol free) (:expression (b_nonempty (c_atomic_state "free")))))'
    " (:rules))"
)
NEW_PROGRAM = f"(:program (:entry n) {NEW_MODULE})"
CLASSIFIER = '(:classifier (:symbol c) (:features (:boolean (:symbol carrying) (:expression (b_nonempty (r_atomic_state "carry"))))) (:expression (or (and))))'
# Eight features, each flipped on and off by a rule that keeps the other nineteen of twenty: the
# sieve meets 2^20 abstract states and 2^23 transitions and takes seconds.
FLIPPED = [f"x{i}" for i in range(20)]


def flips(atom):
    """The atoms of the flip rules: (symbol, conditions, effects) texts."""
    for i, flipped in enumerate(FLIPPED[:8]):
        keep = " ".join(f"(unchanged {other})" for other in FLIPPED if other != flipped)
        yield f"on{i}", atom("negative", flipped), f"{atom('positive', flipped)} {keep}"
        yield f"off{i}", atom("positive", flipped), f"{atom('negative', flipped)} {keep}"


def flipping_sketch(domain, repository):
    features = " ".join(feature("boolean", x, '(b_nonempty (r_atomic_state "carry"))') for x in FLIPPED)
    rules = " ".join(f"(:rule (:symbol {s}) (:expression (:conditions {c}) (:effects {e})))" for s, c, e in flips(lambda kind, x: f"({kind} {x})"))
    return D.parse_sketch(f"(:sketch (:features {features}) (:rules {rules}))", domain, repository)


def flipping_program(domain, repository):
    features = " ".join(feature("boolean", x, '(b_nonempty (c_atomic_state "free"))') for x in FLIPPED)
    rules = " ".join(group(s, f"(:sketch (:conditions {c}) (:effects {e}))", source="m0", target="m0") for s, c, e in flips(lambda kind, x: f"({kind} {x})"))
    return XD.parse_module_program(
        program("m", module("m", arguments="", registers="", entry="m0", memory="m0", features=features, rules=rules)), domain, repository
    )


NEW_CLASSIFIER = '(:classifier (:symbol d) (:features (:boolean (:symbol held) (:expression (b_nonempty (r_atomic_state "at"))))) (:expression (or (and))))'


def refused(call):
    with pytest.raises(RuntimeError) as caught:
        call()
    assert str(caught.value) == IN_USE


def during(reader, probe, checks):
    """Runs `reader()` (a search or termination test that would run for long) in this thread and,
    in another, waits until the write `probe()` (which changes nothing when it is allowed) is refused,
    runs `checks()` while the reader still runs, then stops the reader with Ctrl-C. Waiting for the
    refusal in another thread shows the interpreter lock released as well."""
    failures = []

    def watch():
        try:
            deadline = time.monotonic() + 30
            while True:
                try:
                    probe()
                except RuntimeError as error:
                    assert str(error) == IN_USE
                    break
                assert time.monotonic() < deadline, "the reader never ran"
                time.sleep(0.001)
            checks()
        except BaseException as error:  # noqa: BLE001 - reported in the test's thread
            failures.append(error)
        finally:
            _thread.interrupt_main()

    watcher = threading.Thread(target=watch)
    watcher.start()
    with pytest.raises(KeyboardInterrupt):
        reader()
    watcher.join()
    if failures:
        raise failures[0]


def sketch_indices(sketch):
    """The indices of a sketch's records and of its features' constructors."""
    features = [*sketch.get_boolean_features(), *sketch.get_numerical_features()]
    return (
        sketch.get_index(),
        [rule.get_index() for rule in sketch.get_rules()],
        [feature.get_index() for feature in features],
        [feature.get_expression().get_index() for feature in features],
    )


def gripper_setting(**values):
    """A ground task context over gripper with 16 balls, its reference sketch, and options with a
    classifier of the task context's Uns policy repository."""
    lifted_task = planning_task(problem_text=gripper_problem(16))
    context = task_context("ground", lifted_task)
    domain_context = context.domain_context
    sketch = D.SketchFactory.create_gripper_ferolt_et_al_aaai2021(lifted_task.domain, domain_context.base_repository)
    options = P.GroundSketchSearchOptions()
    options.classifier = U.dl.parse_classifier(CLASSIFIER, lifted_task.domain, domain_context.uns_repository)
    for name, value in values.items():
        setattr(options, name, value)
    return context, sketch, options, lifted_task


def test_a_running_sketch_search_refuses_writes_into_what_it_reads(python_handles_ctrl_c):
    context, sketch, options, lifted_task = gripper_setting(universal=True, max_time=timedelta(seconds=60))
    domain, policies, classifiers = lifted_task.domain, context.domain_context.base_repository, context.domain_context.uns_repository
    empty_sketch = D.SketchFactory.create_empty(policies)
    empty_classifier = U.dl.ClassifierFactory.create_empty(classifiers)
    text = str(sketch)
    # The sketch's repository shares its constructor repository with this one.
    beside = P.RepositoryFactory().create(policies.get_dl_repository())
    data = P.SketchData()
    data.index = P.SketchIndex(7)

    def checks():
        for write in [
            lambda: D.parse_sketch(NEW_SKETCH, domain, policies),
            lambda: D.SketchFactory.create_gripper_ferolt_et_al_aaai2021(domain, policies),
            lambda: D.SketchFactory.create(D.SketchSpecification.GRIPPER_FEROLT_ET_AL_AAAI2021, domain, policies),
            lambda: D.SketchFactory.create_empty(policies),
            lambda: policies.get_or_create(data),
            policies.clear,
            policies.get_dl_repository().clear,
            lambda: U.dl.parse_classifier(NEW_CLASSIFIER, domain, classifiers),
            lambda: U.dl.ClassifierFactory.create_empty(classifiers),
            classifiers.clear,
            classifiers.get_dl_repository().clear,
        ]:
            refused(write)
        assert data.index == P.SketchIndex(7)
        # Reads, another reader, and writes into repositories the search does not read.
        assert str(sketch) == text and [str(rule.get_symbol()) for rule in sketch.get_rules()] == ["pick", "deliver"]
        assert D.structural_termination(sketch).status == D.StructuralTerminationStatus.TERMINATING
        assert str(D.parse_sketch(NEW_SKETCH, domain, beside)) == str(
            D.parse_sketch(NEW_SKETCH, domain, P.RepositoryFactory().create(kr.dl.base.semantics.ConstructorRepositoryFactory().create(domain)))
        )
        X.dl.parse_module_program(LOOP, domain, context.domain_context.ext_repository)

    during(lambda: P.find_ground_solution(context, sketch, options), probe=lambda: D.SketchFactory.create_empty(policies), checks=checks)
    # Interrupted, the search has left everything as it was and open to writes: the refused parse
    # interned nothing (the same records get the same indices as in a context that never saw it).
    assert str(sketch) == text and D.SketchFactory.create_empty(policies) == empty_sketch
    assert U.dl.ClassifierFactory.create_empty(classifiers) == empty_classifier
    parsed = sketch_indices(D.parse_sketch(NEW_SKETCH, domain, policies))
    control_context, _, _, control_task = gripper_setting()
    control = control_context.domain_context.base_repository
    D.SketchFactory.create_empty(control)
    D.parse_sketch(NEW_SKETCH, control_task.domain, P.RepositoryFactory().create(control.get_dl_repository()))
    assert parsed == sketch_indices(D.parse_sketch(NEW_SKETCH, control_task.domain, control))
    policies.clear()
    classifiers.clear()
    classifiers.get_dl_repository().clear()


def test_a_running_module_program_search_refuses_writes_into_what_it_reads(python_handles_ctrl_c):
    lifted_task = planning_task(problem_text=gripper_problem(16))
    context = task_context("lifted", lifted_task)
    domain, policies = lifted_task.domain, context.domain_context.ext_repository
    looping = XD.parse_module_program(LOOP, domain, policies)
    empty_module = XD.ModuleFactory.create_empty(policies)
    options = X.LiftedModuleProgramSearchOptions()
    options.max_time = timedelta(seconds=60)
    beside = X.RepositoryFactory().create(policies.get_dl_repository())
    data = X.ModuleSymbolData()
    data.name = "fresh"

    def checks():
        for write in [
            lambda: XD.parse_module_program(NEW_PROGRAM, domain, policies),
            lambda: XD.parse_module(NEW_MODULE, domain, policies),
            lambda: XD.parse_modules([NEW_MODULE], domain, policies),
            lambda: XD.ModuleFactory.create_empty(policies),
            lambda: policies.get_or_create(data),
            policies.clear,
            policies.get_dl_repository().clear,
        ]:
            refused(write)
        assert str(looping.get_entry_module().get_name()) == "m"
        assert XD.structural_termination(looping).status == XD.StructuralTerminationStatus.NON_TERMINATING
        assert str(XD.parse_module_program(NEW_PROGRAM, domain, beside).get_entry_module().get_name()) == "n"
        D.parse_sketch(NEW_SKETCH, domain, context.domain_context.base_repository)

    during(lambda: X.find_lifted_solution(context, looping, options), probe=lambda: XD.ModuleFactory.create_empty(policies), checks=checks)
    assert XD.ModuleFactory.create_empty(policies) == empty_module
    assert str(XD.parse_module_program(NEW_PROGRAM, domain, policies).get_entry_module().get_name()) == "n"
    policies.clear()


def test_writes_are_open_again_after_a_search_ends_by_a_limit_or_an_error():
    context, sketch, options, lifted_task = gripper_setting(max_num_states=10)
    domain_context = context.domain_context
    assert P.find_ground_solution(context, sketch, options).status == P.SketchProofStatus.OUT_OF_STATES
    options.max_num_states, options.max_time = 4294967295, timedelta(0)
    assert P.find_ground_solution(context, sketch, options).status == P.SketchProofStatus.OUT_OF_TIME
    # A sketch that the task context's Base policy repository does not hold is refused after the
    # repositories were marked; the marks go with the error.
    beside = P.RepositoryFactory().create(domain_context.base_repository.get_dl_repository())
    foreign = D.SketchFactory.create_gripper_ferolt_et_al_aaai2021(lifted_task.domain, beside)
    with pytest.raises(ValueError, match="^The sketch must be interned in the task context's Base policy repository.$"):
        P.find_ground_solution(context, foreign, options)
    looping = XD.parse_module_program(LOOP, lifted_task.domain, domain_context.ext_repository)
    program_options = X.GroundModuleProgramSearchOptions()
    program_options.max_num_states = 10
    assert X.find_ground_solution(context, looping, program_options).status == X.ModuleProgramProofStatus.OUT_OF_STATES
    # The policy repositories first: a constructor repository under one that holds records refuses.
    policy_repositories = (domain_context.base_repository, domain_context.uns_repository, domain_context.ext_repository, beside)
    for repository in policy_repositories:
        repository.clear()
    for repository in policy_repositories:
        repository.get_dl_repository().clear()


def test_searches_refuse_what_the_task_context_does_not_hold():
    context, sketch, _, lifted_task = gripper_setting()
    stranger = task_context("ground", lifted_task)
    with pytest.raises(ValueError, match="^The sketch must be interned in the task context's Base policy repository.$"):
        P.find_ground_solution(stranger, sketch, P.GroundSketchSearchOptions())
    looping = XD.parse_module_program(LOOP, lifted_task.domain, context.domain_context.ext_repository)
    with pytest.raises(ValueError, match="^The program must be interned in the task context's Ext policy repository.$"):
        X.find_ground_solution(stranger, looping, X.GroundModuleProgramSearchOptions())


def test_apply_refuses_a_rule_of_another_program():
    def module(symbol, rule):
        load = group(rule, load_body("", "(:concept top)", "(:register (:concept r))"), source="s0", target="s1")
        return (
            f"(:module (:symbol {symbol}) (:arguments) (:registers (:concept r)) (:entry s0) (:memory s0 s1)"
            f" (:features (:concept (:symbol top) (:expression (c_top)))) (:rules {load}))"
        )

    expansion = Expansion("ground", f"(:program (:entry m) {module('m', 'ld')})")
    state = expansion.expander.initial_state()
    own = expansion.rule("m", "ld")
    assert expansion.expander.apply(state, own).status == "applied"
    # The same rule in another repository, and a rule of another program of the same repository.
    repository = expansion.context.domain_context.ext_repository
    other_repository = XD.parse_module_program(
        f"(:program (:entry m) {module('m', 'ld')})", expansion.task.domain, X.RepositoryFactory().create(repository.get_dl_repository())
    )
    other_program = XD.parse_module_program(f"(:program (:entry k) {module('k', 'other')})", expansion.task.domain, repository)
    for foreign in (other_repository, other_program):
        rule = next(v for transitions in foreign.get_entry_module().get_memory_transitions() for v in transitions)
        with pytest.raises(ValueError, match="^The rule must be a rule of the expander's program.$"):
            expansion.expander.apply(state, rule)
    assert expansion.expander.apply(state, own).status == "applied"


@pytest.mark.parametrize("tested", ["sketch", "module", "program"])
def test_a_running_structural_termination_test_refuses_writes_and_stops_at_ctrl_c(python_handles_ctrl_c, tested):
    lifted_task = planning_task(problem_text=gripper_problem(2))
    domain_context = kr.DomainContext(lifted_task.domain)
    domain = lifted_task.domain
    if tested == "sketch":
        policies, factory = domain_context.base_repository, lambda: D.SketchFactory.create_empty(domain_context.base_repository)
        subject, test, write = flipping_sketch(domain, policies), D.structural_termination, lambda: D.parse_sketch(NEW_SKETCH, domain, policies)
    else:
        policies, factory = domain_context.ext_repository, lambda: XD.ModuleFactory.create_empty(domain_context.ext_repository)
        subject, test, write = flipping_program(domain, policies), XD.structural_termination, lambda: XD.parse_module_program(NEW_PROGRAM, domain, policies)
        subject = subject.get_entry_module() if tested == "module" else subject
    factory()
    stopped = []

    def checks():
        for call in (write, policies.clear, policies.get_dl_repository().clear):
            refused(call)
        # Another reader of the same repository runs beside it; cut short by its limit, it answers
        # NON_TERMINATING without a sieve result.
        result = test(subject, max_features=2)
        answers = result.module_results if tested == "program" else [result]
        assert [(a.status.name, a.sieve_result) for a in answers] == [("NON_TERMINATING", None)]
        stopped.append(time.monotonic())

    during(lambda: test(subject, max_features=20), probe=factory, checks=checks)
    # The whole test takes seconds; the interrupt stopped it at once.
    assert time.monotonic() - stopped[0] < 1.0
    write()
    policies.clear()
