"""What help() shows of the entries a user meets first: words on what each takes and returns,
beyond its signature, and no C++ type name anywhere."""

import pydoc
import re
from operator import attrgetter

import pytest
from vurevoz import _vurevoz

# A C++ scope, the standard library's name, or a template's angle bracket right after a name.
CPP_NAME = re.compile(r"\b(talvo|zub|qel|std|boost|nanobind)::|\bstd\b|\w<\w")
# pydoc names the Python classes of the binding runtime's functions and types
# ("<nanobind.nb_func object>", "from nanobind.nb_type"), which are no C++ types.
RUNTIME_CLASS = re.compile(r"\bnanobind\.nb_\w+")

ENTRIES = [
    "kr.DomainContext",
    "kr.GroundTaskContext",
    "kr.LiftedTaskContext",
    "datasets.GroundTaskSearchContext",
    "datasets.LiftedTaskSearchContext",
    "kr.ps.base.find_ground_solution",
    "kr.ps.base.find_lifted_solution",
    "kr.ps.base.GroundSketchProofResults",
    "kr.ps.base.LiftedSketchProofResults",
    "kr.ps.ext.find_ground_solution",
    "kr.ps.ext.find_lifted_solution",
    "kr.ps.ext.GroundModuleProgramProofResults",
    "kr.ps.ext.LiftedModuleProgramProofResults",
    "datasets.generate_ground_state_graph",
    "datasets.generate_lifted_state_graph",
    "datasets.generate_ground_state_graph_result",
    "datasets.generate_lifted_state_graph_result",
    "datasets.annotate_ground_state_graph",
    "datasets.annotate_lifted_state_graph",
    "datasets.generate_ground_equivalence_graph",
    "datasets.generate_lifted_equivalence_graph",
    "datasets.GroundStateGraph",
    "datasets.LiftedStateGraph",
    "datasets.GroundAnnotatedStateGraph",
    "datasets.LiftedAnnotatedStateGraph",
    "datasets.GroundStateGraphGenerationResult",
    "datasets.LiftedStateGraphGenerationResult",
    "datasets.GroundEquivalenceGraphConstructionResult",
    "datasets.LiftedEquivalenceGraphConstructionResult",
    "datasets.EquivalenceGraph",
    "serialization.register_table",
    "serialization.serialize",
    "serialization.table",
    "kr.ps.base.dl.parse_sketch",
    "kr.ps.ext.dl.parse_module_program",
    "kr.ps.ext.dl.parse_module",
    "kr.ps.ext.dl.parse_modules",
    "kr.uns.dl.parse_classifier",
    "kr.dl.base.parse_grammar",
    "kr.dl.base.cnf_grammar.translate",
    "kr.dl.base.cnf_grammar.generate_ground",
    "kr.dl.base.cnf_grammar.generate_lifted",
]
OPTIONS = [
    "kr.ps.base.GroundSketchSearchOptions",
    "kr.ps.base.LiftedSketchSearchOptions",
    "kr.ps.ext.GroundModuleProgramSearchOptions",
    "kr.ps.ext.LiftedModuleProgramSearchOptions",
    "datasets.StateGraphGenerationOptions",
    "kr.dl.base.cnf_grammar.GenerateOptions",
]
ENTRIES += OPTIONS
FACTORIES = ["kr.ps.base.dl.SketchFactory", "kr.ps.ext.dl.ModuleFactory", "kr.dl.base.grammar.GrammarFactory", "kr.uns.dl.ClassifierFactory"]
ENTRIES += FACTORIES + [f"{factory}.{name}" for factory in FACTORIES for name in vars(attrgetter(factory)(_vurevoz)) if name.startswith("create")]


def own_text(entry):
    """What the entry's docstring says besides its signatures."""
    if isinstance(entry, type):
        return entry.__doc__ or ""
    return "\n".join(doc for _, doc, _ in entry.__nb_signature__ if doc)


@pytest.mark.parametrize("path", ENTRIES)
def test_help_says_in_words_what_an_entry_takes_and_returns(path):
    entry = attrgetter(path)(_vurevoz)
    assert own_text(entry).strip()
    shown = RUNTIME_CLASS.sub("", pydoc.render_doc(entry, renderer=pydoc.plaintext))
    assert [line for line in shown.splitlines() if CPP_NAME.search(line)] == []


@pytest.mark.parametrize("path", OPTIONS)
def test_an_options_class_says_what_each_option_does_and_its_default(path):
    cls = attrgetter(path)(_vurevoz)
    options = {name: member for name, member in vars(cls).items() if isinstance(member, property)}
    assert options and [name for name in options if f"\n- {name} (" not in cls.__doc__] == []
    # A property without a docstring of its own shows its getter's signature, "(self) -> ...".
    assert [name for name, member in options.items() if not member.__doc__ or member.__doc__.startswith("(self)")] == []
