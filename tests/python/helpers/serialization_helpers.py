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



def _ext_classes():
    """(class, columns) of the Ext table types in table order: the Base kinds
    with the reference kinds after each category's, the handles, then the
    declarations of `kr.dl.ext`."""
    semantics = kr.dl.ext.semantics
    references = {
        "ConceptNominal": ["ConceptRegister", "ConceptArgument"],
        "RoleIdentity": ["RoleRegister", "RoleArgument"],
        "BooleanNonempty": ["BooleanArgument"],
        "NumericalDistance": ["NumericalArgument"],
    }
    handles = ("Concept", "Role", "Boolean", "Numerical")
    classes = []
    for name, columns in BASE_COLUMNS.items():
        if name not in handles:
            classes.append((getattr(semantics, name), columns))
            classes += [(getattr(semantics, kind), ["register" if "Register" in kind else "argument"]) for kind in references.get(name, [])]
    classes += [(getattr(semantics, name), ["variant"]) for name in handles]
    declarations = ("ConceptArgument", "RoleArgument", "BooleanArgument", "NumericalArgument", "ConceptRegister", "RoleRegister")
    return classes + [(getattr(kr.dl.ext, name), ["name", "identifier"]) for name in declarations]


EXT_CLASSES = _ext_classes()


def _uns_classes():
    """(class, columns) of the Uns table types in table order: the Base kinds
    with the Uns booleans and numericals after the Base ones, then the handles."""
    semantics = kr.dl.uns.semantics
    comparisons = [f"{operands}{relation}" for operands in ("Boolean", "Numerical") for relation in ("Eq", "Neq", "Lt", "Le", "Gt", "Ge")]
    booleans = [*((name, ["lhs", "rhs"]) for name in comparisons), ("BooleanConstant", ["value"]), ("BooleanAnd", ["lhs", "rhs"]), ("BooleanOr", ["lhs", "rhs"]), ("BooleanNot", ["arg"])]
    numericals = [("NumericalConstant", ["value"]), *((f"Numerical{op}", ["lhs", "rhs"]) for op in ("Add", "Sub", "Mul", "Div", "Min", "Max"))]
    classes = []
    for name, columns in BASE_COLUMNS.items():
        if name == "Concept":
            classes += [(getattr(semantics, kind), kind_columns) for kind, kind_columns in numericals]
        classes.append((getattr(semantics, name), columns))
        if name == "BooleanNonempty":
            classes += [(getattr(semantics, kind), kind_columns) for kind, kind_columns in booleans]
    return classes


UNS_CLASSES = _uns_classes()

DENOTATION_CLASSES = [getattr(kr.dl.base.semantics, f"{category}Denotation") for category in ("Concept", "Role", "Boolean", "Numerical")]
DENOTATION_COLUMNS = [["values"], ["values"], ["value"], ["value"]]

# The classes of the table types in table order, as far as they are built.
TABLE_CLASSES = [*BASE_CLASSES, *(cls for cls, _ in (*EXT_CLASSES, *UNS_CLASSES)), *DENOTATION_CLASSES, Object, *PREDICATES]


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
