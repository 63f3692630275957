"""Reference cycles through the classes whose native objects hold Python
objects are freed by the cycle collector."""

import gc
import weakref

import duvur
import pytest
from redozurarov.serialization import Dictionaries
from search_helpers import P, planning_task, task_context
from vurevoz._vurevoz import datasets, graphs, kr, serialization

UD = kr.uns.dl


@pytest.fixture(scope="module")
def lifted_task():
    return planning_task("gripper", "p1.pddl")


@pytest.fixture(scope="module")
def context(lifted_task):
    return task_context("ground", lifted_task)


def assert_collected(make_cycle):
    """`make_cycle()` builds a cycle and returns an object of it that can be weakly referenced."""
    reference = weakref.ref(make_cycle())
    gc.collect()
    assert reference() is None


class Probe:
    """A plain object that can refer back into a cycle."""


def registry_with_projection_over(make_projection, context):
    """A registry whose sketch table projects through `make_projection(registry)`, with one row written."""
    sketch = kr.ps.base.dl.SketchFactory.create_empty(context.domain_context.base_repository)
    registry = Dictionaries()
    project = make_projection(registry)
    serialization.register_table(registry, kr.ps.base.Sketch, "sketches", "s", project=project)
    serialization.serialize(registry, sketch)
    return project


def closure_over(registry):
    return lambda sketch: {"tables": len(registry.table_names)}


def method_of_holder(registry):
    holder = Probe()
    holder.registry = registry

    def project(sketch):
        return {"holder": holder.registry is not None}

    return project


def projection_returning_native_values(registry):
    def project(sketch):
        return {"sketch": sketch, "registry": len(registry.table_names)}

    return project


@pytest.mark.parametrize("make_projection", [closure_over, method_of_holder, projection_returning_native_values])
def test_a_registry_that_its_projection_refers_to_is_freed(make_projection, context):
    assert_collected(lambda: registry_with_projection_over(make_projection, context))


def test_a_registry_shows_its_projections_and_what_they_returned_to_the_collector(context):
    sketch = kr.ps.base.dl.SketchFactory.create_empty(context.domain_context.base_repository)
    registry = Dictionaries()
    project = lambda value: {"sketch": value}  # noqa: E731
    serialization.register_table(registry, kr.ps.base.Sketch, "sketches", "s", project=project)
    serialization.serialize(registry, sketch)
    referents = gc.get_referents(registry)
    assert gc.is_tracked(registry) and type(registry) in referents and project in referents
    assert any(type(referent) is kr.ps.base.Sketch for referent in referents)


def test_a_registry_in_module_globals_is_freed_at_exit(run_python):
    # The common script form: a module-level registry and a projection
    # defined in the module, which holds the registry through its globals.
    completed = run_python(
        """
        import duvur
        from redozurarov.serialization import Dictionaries
        from vurevoz._vurevoz import kr, serialization

        DOMAIN = "(define (domain d) (:predicates (p ?x)) (:action a :parameters (?x) :precondition (p ?x) :effect (not (p ?x))))"
        PROBLEM = "(define (problem q) (:domain d) (:objects o) (:init (p o)) (:goal (p o)))"
        domain = duvur.LiftedPlanningTask.from_text(duvur.PlanningDomain.from_text(DOMAIN), PROBLEM).domain
        repository = kr.ps.base.RepositoryFactory().create(kr.dl.base.semantics.ConstructorRepositoryFactory().create(domain))
        registry = Dictionaries()
        serialization.register_table(registry, kr.ps.base.Sketch, "sketches", "s", project=lambda v: {"rules": 0})
        serialization.serialize(registry, kr.ps.base.dl.SketchFactory.create_empty(repository))
        """
    )
    assert completed.returncode == 0, completed.stderr
    assert "leak" not in completed.stderr


def search_context_with_execution_context(context):
    class ExecutionContext(duvur.ExecutionContext):
        pass

    execution_context = ExecutionContext()
    search_context = datasets.GroundTaskSearchContext()
    search_context.execution_context = execution_context
    execution_context.back = search_context
    return execution_context


def task_class_with_task(context):
    class SearchTask(duvur.GroundSearchTask):
        pass

    task = SearchTask(context.search_context.task.get_planning_task())
    task_class = datasets.GroundTaskClass()
    task_class.tasks = [task]
    task.back = task_class
    return task


class SearchContext(datasets.GroundTaskSearchContext):
    pass


def task_class_contexts_with_context(context):
    search_context = SearchContext()
    contexts = datasets.GroundTaskClassSearchContexts()
    contexts.contexts = [search_context]
    search_context.back = contexts
    return search_context


def task_context_with_search_context(context):
    original = context.search_context
    search_context = SearchContext(original.task, original.execution_context)
    task_context = kr.GroundTaskContext(context.domain_context, search_context)
    search_context.back = task_context
    return search_context


def graph_with_itself_as_property(context):
    graph = graphs.DynamicGraph()
    label = Probe()
    label.graph = graph
    graph.add_vertex(label)
    return label


def traversal_visitor_referring_to_itself(context):
    class Visitor(graphs.DynamicGraphTraversalVisitor):
        pass

    visitor = Visitor()
    visitor.me = visitor
    return visitor


@pytest.mark.parametrize(
    "make_cycle",
    [
        search_context_with_execution_context,
        task_class_with_task,
        task_class_contexts_with_context,
        task_context_with_search_context,
        graph_with_itself_as_property,
        traversal_visitor_referring_to_itself,
    ],
)
def test_a_cycle_through_a_holder_of_python_objects_is_freed(make_cycle, context):
    assert_collected(lambda: make_cycle(context))


def test_shared_members_stay_usable_while_referred_to(context):
    # The collector counts the members' references; objects reachable from
    # outside stay as they are.
    search_context = SearchContext(context.search_context.task, context.search_context.execution_context)
    task_context = kr.GroundTaskContext(context.domain_context, search_context)
    search_context.back = task_context
    gc.collect()
    assert search_context.back is task_context
    assert task_context.search_context.task.get_planning_task() is not None


@pytest.mark.parametrize(
    "options_class",
    [P.GroundSketchSearchOptions, P.LiftedSketchSearchOptions, kr.ps.ext.GroundModuleProgramSearchOptions, kr.ps.ext.LiftedModuleProgramSearchOptions],
)
def test_options_given_back_their_own_classifier_are_freed(options_class, context, lifted_task):
    class Options(options_class):
        pass

    def make_cycle():
        options = Options()
        options.classifier = UD.parse_classifier(
            "(:classifier (:symbol empty) (:features) (:expression (or)))", lifted_task.domain, context.domain_context.uns_repository
        )
        # The classifier read back keeps its repository alive, not the options.
        options.classifier = options.classifier
        return options

    assert_collected(make_cycle)
