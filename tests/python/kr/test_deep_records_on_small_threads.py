"""Records nested as deep as the readers take them, made on the main thread, then printed,
measured, evaluated, translated and serialized on threads of small stacks, the smallest that Python
allows (32 KiB) included: each call gives what it gives on the main thread or raises RecursionError,
never ends the process. The calls run in a child process, each on a thread of its own, since a walk
that ran out of stack would end the process."""

import json
from pathlib import Path

import pytest
from sanitizers import SANITIZED, skip_where_the_margin_exceeds_a_small_thread

GRIPPER = Path(__file__).resolve().parents[1] / "pddl" / "gripper"

# The child: makes the records on the main thread, runs each call there and then on a thread of
# each size, and prints per call and size "same" (the main thread's result), or the error.
CHILD = """
import json, threading
import duvur
from redozurarov.serialization import Dictionaries
from vurevoz import datasets, kr, serialization

domain = duvur.PlanningDomain.from_file({domain!r})
task = duvur.LiftedPlanningTask.from_file(domain, {problem!r})
search_context = datasets.GroundTaskSearchContext(duvur.GroundSearchTask(duvur.ground(task)), duvur.ExecutionContext())
task_context = kr.GroundTaskContext(kr.DomainContext(domain), search_context)
state = datasets.generate_ground_state_graph(search_context).get_forward_graph().get_vertex_property(0).state
lifted_search_context = datasets.LiftedTaskSearchContext(duvur.LiftedSearchTask(task), duvur.ExecutionContext())
lifted_state = datasets.generate_lifted_state_graph(lifted_search_context).get_forward_graph().get_vertex_property(0).state
repositories = task_context.domain_context

def concept(constructors):
    return "(c_not " * (constructors - 1) + "(c_top)" + ")" * (constructors - 1)

module = kr.ps.ext.dl.parse_module(
    f"(:module (:symbol m) (:arguments) (:registers) (:entry s) (:memory s) (:features (:concept (:symbol c) (:expression {{concept({depth})}}))) (:rules))",
    domain, repositories.ext_repository)
sketch = kr.ps.base.dl.parse_sketch(
    f"(:sketch (:features (:boolean (:symbol b) (:expression (b_nonempty {{concept({depth} - 1)}})))) (:rules))", domain, repositories.base_repository)
boolean = "(b_not " * ({depth} - 1) + "(b_const true)" + ")" * ({depth} - 1)
classifier = kr.uns.dl.parse_classifier(f"(:classifier (:symbol k) (:features (:boolean (:symbol p) (:expression {{boolean}}))) (:expression (or (and p))))", domain, repositories.uns_repository)
grammar = kr.dl.base.parse_grammar(f"((A {{concept({depth})}}))", domain.get_domain(), kr.dl.base.grammar.ConstructorRepositoryFactory().create(domain))
expression = module.get_concept_features()[0].get_expression()
feature = sketch.get_boolean_features()[0]
E, B = kr.dl.ext.semantics, kr.dl.base.semantics
ext_context = E.GroundEvaluationContext(state, task_context.dl_builder, task_context.dl_denotation_repository)
base_context = B.GroundEvaluationContext(state, B.Builder(), B.DenotationRepositoryFactory().create(domain))
lifted_base_context = B.LiftedEvaluationContext(lifted_state, B.Builder(), B.DenotationRepositoryFactory().create(domain))

def serialized(value, *modules):
    # The reference of `value` and the rows of every table, in a registry with a table for every class of `modules`.
    dictionaries = Dictionaries()
    classes = list(dict.fromkeys(c for m in modules for c in vars(m).values() if isinstance(c, type) and hasattr(c, "Fields")))
    registered = []
    for number, c in enumerate(classes):
        try:
            serialization.register_table(dictionaries, c, f"t{{number}}", f"t{{number}}:")
            registered.append(c)
        except TypeError:
            pass
    reference = serialization.serialize(dictionaries, value)
    return reference, [serialization.table(dictionaries, c) for c in registered]

CALLS = {{
    "str(constructor)": lambda: str(expression),
    "repr(constructor)": lambda: repr(expression),
    "str(module)": lambda: str(module),
    "str(sketch)": lambda: str(sketch),
    "str(classifier)": lambda: str(classifier),
    "str(grammar)": lambda: str(grammar),
    "constructor complexity": lambda: expression.syntactic_complexity(),
    "module complexity": lambda: module.syntactic_complexity(),
    "evaluate": lambda: str(expression.evaluate(ext_context)),
    "evaluate with caches, ground": lambda: str(feature.get_expression().evaluate(base_context, B.DenotationCaches())),
    "evaluate with caches, lifted": lambda: str(feature.get_expression().evaluate(lifted_base_context, B.DenotationCaches())),
    "feature value": lambda: feature.evaluate(base_context),
    "translate": lambda: str(kr.dl.base.cnf_grammar.translate(grammar, kr.dl.base.cnf_grammar.ConstructorRepositoryFactory().create(domain))),
    "serialize": lambda: json.dumps(serialized(module, kr.ps.ext, kr.ps.ext.dl, kr.dl.ext, kr.dl.ext.semantics, duvur.formalism), sort_keys=True, default=str),
}}

def outcome(call, expected):
    try:
        return "same" if CALLS[call]() == expected else "differs"
    except RecursionError as error:
        return f"RecursionError: {{error}}"

expected = {{call: CALLS[call]() for call in CALLS}}
results = {{call: {{}} for call in CALLS}}
# From the smallest stack up: a new thread may get the stack of one that ended, if it is up to four
# times as large as asked for.
for kib in {sizes!r}:
    threading.stack_size(kib * 1024)
    for call in CALLS:
        thread = threading.Thread(target=lambda: results[call].__setitem__(str(kib), outcome(call, expected[call])))
        thread.start()
        thread.join()
print(json.dumps(results))
"""

REFUSED = "RecursionError: Nested too deeply for the stack of this thread."
# A build with address checks takes more than a thread of 32 KiB holds in the binding runtime's
# own frames, before any walk checks its room.
SIZES = ["128", "256"] if SANITIZED else ["32", "128", "256"]
CALLS = [
    "str(constructor)",
    "repr(constructor)",
    "str(module)",
    "str(sketch)",
    "str(classifier)",
    "str(grammar)",
    "constructor complexity",
    "module complexity",
    "evaluate",
    "evaluate with caches, ground",
    "evaluate with caches, lifted",
    "feature value",
    "translate",
    "serialize",
]


@pytest.fixture(scope="module")
def outcomes(tmp_path_factory):
    """The outcome of each call on threads of each size, for records 512 constructors deep, the
    deepest that the readers take."""
    import subprocess
    import sys
    import textwrap

    script = CHILD.format(depth=512, domain=str(GRIPPER / "domain.pddl"), problem=str(GRIPPER / "p1.pddl"), sizes=[int(kib) for kib in SIZES])
    result = subprocess.run([sys.executable, "-c", textwrap.dedent(script)], capture_output=True, text=True, timeout=300)
    assert result.returncode == 0, result.stderr[-2000:]
    return json.loads(result.stdout)


@pytest.mark.parametrize("call", CALLS)
@pytest.mark.parametrize("kib", SIZES)
def test_a_deep_record_gives_its_result_or_recursion_error(outcomes, call, kib):
    assert outcomes[call][kib] in ("same", REFUSED)


# The calls that a thread of 128 KiB runs to their end on records 512 constructors deep, as the README
# says: all but the walks of a grammar, evaluation with denotation caches over ground states and
# serialization. A change to how the engine is compiled that makes a level's frames larger fails here.
FIT_ON_128_KIB = [call for call in CALLS if call not in ("str(grammar)", "translate", "evaluate with caches, ground", "serialize")]


@skip_where_the_margin_exceeds_a_small_thread
@pytest.mark.parametrize("call", FIT_ON_128_KIB)
def test_a_thread_of_128_kib_holds_the_deepest_records_for_the_walks_that_fit_it(outcomes, call):
    assert outcomes[call]["128"] == "same"


def test_nested_rows_take_more_stack_than_a_small_thread_has(outcomes):
    """A nested value's row is written within its parent's: a module whose feature nests 512
    constructors takes more than a thread of 128 KiB holds, so serializing it there is refused."""
    assert outcomes["serialize"]["128"] == REFUSED
