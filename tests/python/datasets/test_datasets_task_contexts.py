"""Task classes, task search contexts and task class search contexts of `datasets`."""

import enum

import _dataset_probe as probe
import duvur
import pytest
from planning_helpers import load
from vurevoz._vurevoz import datasets, kr

KINDS = {
    "ground": (duvur.GroundSearchTask, datasets.GroundTaskClass, datasets.GroundTaskSearchContext, datasets.GroundTaskClassSearchContexts),
    "lifted": (duvur.LiftedSearchTask, datasets.LiftedTaskClass, datasets.LiftedTaskSearchContext, datasets.LiftedTaskClassSearchContexts),
}
COMPONENTS = {
    "ground": (duvur.GroundAxiomEvaluator, duvur.GroundStateRepository, duvur.GroundSuccessorGenerator),
    "lifted": (duvur.LiftedAxiomEvaluator, duvur.LiftedStateRepository, duvur.LiftedSuccessorGenerator),
}
MEMBERS = ("task", "execution_context", "axiom_evaluator", "state_repository", "successor_generator")


def make_task(kind, problem="p1.pddl"):
    planning_task = load("gripper", problem)
    if kind == "ground":
        planning_task = duvur.ground(planning_task)
    return KINDS[kind][0](planning_task)


def test_enumerations_are_plain_enumerations_of_the_native_values():
    assert [(m.name, m.value) for m in datasets.StateGraphCostMode] == [("UNIT_COST", 0), ("ACTION_COST", 1)]
    assert [(m.name, m.value) for m in datasets.EquivalencePolicyMode] == [("IDENTITY", 0), ("GI", 1)]
    for enumeration in (datasets.StateGraphCostMode, datasets.EquivalencePolicyMode):
        assert issubclass(enumeration, enum.Enum) and not issubclass(enumeration, enum.IntEnum)


@pytest.mark.parametrize("kind", KINDS)
def test_task_class_holds_the_task_objects_in_order(kind):
    _, TaskClass, _, _ = KINDS[kind]
    tasks = tuple(make_task(kind) for _ in range(3))
    task_class = TaskClass()
    assert task_class.tasks == []
    task_class.tasks = tasks
    read = task_class.tasks
    assert type(read) is list and all(a is b for a, b in zip(read, tasks, strict=True))
    with pytest.raises(TypeError):
        task_class.tasks = [make_task("lifted" if kind == "ground" else "ground")]
    assert len(task_class.tasks) == 3


def test_task_classes_compare_by_task_identity_and_address_order():
    a, b = make_task("ground"), make_task("ground")
    low, high = sorted((a, b), key=probe.ground_task_address)

    def of(*tasks):
        task_class = datasets.GroundTaskClass()
        task_class.tasks = list(tasks)
        return task_class

    assert of(a, b) == of(a, b)
    assert of(a, b) != of(b, a)
    assert of(low) < of(high) and of(high) > of(low)
    assert of(low) < of(low, high) and of(low) <= of(low) and of(low) >= of(low)
    assert of() < of(low)
    assert not (of(low, high) < of(low))
    assert (of(a) == 5) is False
    with pytest.raises(TypeError):
        hash(of(a))
    with pytest.raises(TypeError):
        of(a) < datasets.LiftedTaskClass()


@pytest.mark.parametrize("kind", KINDS)
def test_an_empty_context_has_no_members_and_fresh_counters(kind):
    context = KINDS[kind][2]()
    assert all(getattr(context, name) is None for name in MEMBERS)
    assert getattr(probe, f"{kind}_counters")(context) == (0, 0, 0, True)


@pytest.mark.parametrize("kind", KINDS)
def test_a_full_context_builds_each_component_with_the_first_number_of_its_own_counter(kind):
    _, _, Context, _ = KINDS[kind]
    task, execution_context = make_task(kind), duvur.ExecutionContext()
    for _ in range(2):
        context = Context(task, execution_context)
        assert context.task is task and context.execution_context is execution_context
        for name, cls in zip(MEMBERS[2:], COMPONENTS[kind]):
            assert type(getattr(context, name)) is cls
        assert context.state_repository.get_task() is task
        # Each counter was 0 when its component took its number and is 1 now.
        assert getattr(probe, f"{kind}_counters")(context) == (1, 1, 1, True)
        assert context.state_repository.get_initial_state().get_index() == 0


@pytest.mark.parametrize("kind", KINDS)
def test_context_members_are_replaced_one_by_one(kind):
    _, _, Context, _ = KINDS[kind]
    task = make_task(kind)
    context = Context(task, duvur.ExecutionContext())
    generator = context.successor_generator
    other = make_task(kind, "p2.pddl")
    context.task = other
    assert context.task is other and context.successor_generator is generator
    context.state_repository = None
    assert context.state_repository is None
    with pytest.raises(TypeError):
        context.task = duvur.ExecutionContext()


@pytest.mark.parametrize("kind", KINDS)
def test_contexts_refuse_tasks_of_the_other_kind_and_missing_arguments(kind):
    _, _, Context, _ = KINDS[kind]
    other = "lifted" if kind == "ground" else "ground"
    with pytest.raises(TypeError):
        Context(make_task(other), duvur.ExecutionContext())
    with pytest.raises(TypeError):
        Context(None, duvur.ExecutionContext())
    with pytest.raises(TypeError):
        Context(make_task(kind), None)


def test_python_subclasses_of_the_context_work_where_a_context_is_expected():
    class MyContext(datasets.GroundTaskSearchContext):
        def describe(self):
            return "mine"

    context = MyContext(make_task("ground"), duvur.ExecutionContext())
    assert isinstance(context, MyContext) and context.describe() == "mine"
    assert context.state_repository is not None
    task_context = kr.GroundTaskContext(kr.DomainContext(context.task.get_planning_domain()), context)
    assert task_context.search_context.state_repository is context.state_repository
    assert isinstance(MyContext(), MyContext)


@pytest.mark.parametrize("kind", KINDS)
def test_task_class_search_contexts_build_one_full_context_per_task(kind):
    _, TaskClass, Context, Contexts = KINDS[kind]
    execution_context = duvur.ExecutionContext()
    task_class = TaskClass()
    assert Contexts(task_class, execution_context).contexts == []
    assert Contexts().contexts == []
    tasks = [make_task(kind) for _ in range(3)]
    task_class.tasks = tasks
    contexts = Contexts(task_class, execution_context).contexts
    assert len({id(context) for context in contexts}) == 3
    for context, task in zip(contexts, tasks, strict=True):
        assert type(context) is Context and context.task is task
        assert context.execution_context is execution_context
        assert context.state_repository is not None
    holder = Contexts()
    holder.contexts = tuple(contexts[:2])
    assert [c is d for c, d in zip(holder.contexts, contexts)] == [True, True]


@pytest.mark.parametrize("kind", KINDS)
@pytest.mark.parametrize("missing", [None, *MEMBERS])
def test_incomplete_contexts_are_refused_with_value_error(kind, missing):
    _, _, Context, _ = KINDS[kind]
    task = make_task(kind)
    if missing is None:
        context = Context()
    else:
        context = Context(task, duvur.ExecutionContext())
        setattr(context, missing, None)
    domain_context = kr.DomainContext(task.get_planning_domain())
    TaskContext = kr.GroundTaskContext if kind == "ground" else kr.LiftedTaskContext
    with pytest.raises(ValueError, match="Task search context is incomplete."):
        TaskContext(domain_context, context)
