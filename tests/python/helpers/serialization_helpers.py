"""Registries with tables for native classes, the rows of those tables, and
the native values of the serialization tests."""

import dl_probes as probe
import duvur
from redozurarov.serialization import Dictionaries

from vurevoz._vurevoz import kr, serialization

ConceptBot = kr.dl.base.semantics.ConceptBot
Object = duvur.formalism.Object

PREDICATE_KINDS = ["Static", "Fluent", "Derived"]
FUNCTION_KINDS = ["Static", "Fluent", "Auxiliary"]

# The planning formalism's table classes (names in duvur.formalism) in table
# order, with their columns, as far as they are built.
PLANNING_TABLES = (
    [("Variable", ["name"]), ("Object", ["name"])]
    + [(f"{kind}Predicate", ["name", "arity"]) for kind in PREDICATE_KINDS]
    + [(f"Lifted{kind}Atom", ["predicate", "terms"]) for kind in PREDICATE_KINDS]
    + [(f"Ground{kind}Atom", ["binding"]) for kind in PREDICATE_KINDS]
    + [(f"{tag}{kind}Literal", ["atom", "polarity"]) for tag in ("Lifted", "Ground") for kind in PREDICATE_KINDS]
    + [(f"{kind}Function", ["name", "arity"]) for kind in FUNCTION_KINDS]
    + [(f"Lifted{kind}FunctionTerm", ["function", "terms"]) for kind in FUNCTION_KINDS]
    + [(f"Ground{kind}FunctionTerm", ["binding"]) for kind in FUNCTION_KINDS]
    + [(f"Ground{kind}FunctionTermValue", ["function_term", "value"]) for kind in FUNCTION_KINDS]
    + [(f"{kind}PredicateBinding", ["relation", "objects"]) for kind in PREDICATE_KINDS]
    + [(f"{kind}FunctionBinding", ["relation", "objects"]) for kind in FUNCTION_KINDS]
    + [("TermData", ["variant"])]
)

# The classes of the table types in table order, as far as they are built.
TABLE_CLASSES = [ConceptBot] + [getattr(duvur.formalism, name) for name, _ in PLANNING_TABLES]


def registry(*tables):
    """A new registry with one table per (class, prefix), named after its
    prefix, without a selection or a projection."""
    dictionaries = Dictionaries()
    for native_type, prefix in tables:
        serialization.register_table(dictionaries, native_type, prefix + "s", prefix)
    return dictionaries


def rows(dictionaries, native_type):
    return serialization.table(dictionaries, native_type)


def parse(text, repository):
    """The Base constructor of `text`, as the view of its kind."""
    return probe.held(probe.parse_base(text, repository))
