"""Registries with tables for native classes, the rows of those tables, and
the native values of the serialization tests."""

import dl_probes as probe
import duvur
from redozurarov.serialization import Dictionaries

from vurevoz._vurevoz import kr, serialization

ConceptBot = kr.dl.base.semantics.ConceptBot
Object = duvur.formalism.Object
PREDICATES = [duvur.formalism.StaticPredicate, duvur.formalism.FluentPredicate, duvur.formalism.DerivedPredicate]

_PREDICATE = ["predicate", "polarity"]
_ATOMIC = [f"{category}{kind}{predicate}" for category in ("Concept", "Role", "Boolean") for kind in ("AtomicState", "AtomicGoal") for predicate in ("Static", "Fluent", "Derived")]

# The columns of the description-logic classes of a family that has exactly
# the Base kinds, class by class in table order.
BASE_COLUMNS = {
    "ConceptBot": [],
    "ConceptTop": [],
    **{name: _PREDICATE for name in _ATOMIC[:6]},
    "ConceptIntersection": ["lhs", "rhs"],
    "ConceptUnion": ["lhs", "rhs"],
    "ConceptNegation": ["arg"],
    "ConceptValueRestriction": ["lhs", "rhs"],
    "ConceptExistentialQuantification": ["lhs", "rhs"],
    "ConceptAtLeastNumberRestriction": ["n", "role"],
    "ConceptAtMostNumberRestriction": ["n", "role"],
    "ConceptExactNumberRestriction": ["n", "role"],
    "ConceptQualifiedAtLeastNumberRestriction": ["n", "role", "concept"],
    "ConceptQualifiedAtMostNumberRestriction": ["n", "role", "concept"],
    "ConceptQualifiedExactNumberRestriction": ["n", "role", "concept"],
    "ConceptRoleValueMap": ["lhs", "rhs"],
    "ConceptAgreement": ["lhs", "rhs"],
    "ConceptRoleFillers": ["objects", "role"],
    "ConceptOneOf": ["objects"],
    "ConceptNominal": ["object"],
    "RoleUniversal": [],
    **{name: _PREDICATE for name in _ATOMIC[6:12]},
    "RoleIntersection": ["lhs", "rhs"],
    "RoleUnion": ["lhs", "rhs"],
    "RoleComplement": ["arg"],
    "RoleInverse": ["arg"],
    "RoleComposition": ["lhs", "rhs"],
    "RoleTransitiveClosure": ["arg"],
    "RoleReflexiveTransitiveClosure": ["arg"],
    "RoleRestriction": ["lhs", "rhs"],
    "RoleIdentity": ["arg"],
    **{name: _PREDICATE for name in _ATOMIC[12:]},
    "BooleanNonempty": ["arg"],
    "NumericalCount": ["arg"],
    "NumericalDistance": ["lhs", "mid", "rhs"],
    "Concept": ["variant"],
    "Role": ["variant"],
    "Boolean": ["variant"],
    "Numerical": ["variant"],
}
BASE_CLASSES = [getattr(kr.dl.base.semantics, name) for name in BASE_COLUMNS]

# The classes of the table types in table order, as far as they are built.
TABLE_CLASSES = [*BASE_CLASSES, Object, *PREDICATES]


def registry(*tables):
    """A new registry with one table per (class, prefix), named after its
    prefix, without a selection or a projection."""
    dictionaries = Dictionaries()
    for native_type, prefix in tables:
        serialization.register_table(dictionaries, native_type, prefix + "s", prefix)
    return dictionaries


def family_registry(semantics, prefix=""):
    """A registry with a table for every class of a family's `semantics`
    submodule that has the Base kinds, for the objects and for the
    predicates: the table of class `Name` has the prefix `prefix + Name + "#"`,
    objects "o", predicates "ps", "pf", "pd"."""
    tables = [(getattr(semantics, name), f"{prefix}{name}#") for name in BASE_COLUMNS]
    return registry(*tables, (Object, "o"), *zip(PREDICATES, ("ps", "pf", "pd")))


def rows(dictionaries, native_type):
    return serialization.table(dictionaries, native_type)


def parse(text, repository):
    """The Base constructor of `text`, as the view of its kind."""
    return probe.held(probe.parse_base(text, repository))
