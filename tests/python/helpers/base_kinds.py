"""The Base constructor kinds of `kr.dl.base.semantics` in kind order, with their record fields.

A field is (name, value kind); the value kinds are "concept" and "role" (children),
"static", "fluent" and "derived" (predicates), "polarity", "n", "object", "objects"
and "concept_or_role". A family's kind table (this module, ext_kinds) also names
its repositories, its reader and the classes and getters of its fields.
"""

import _dl_probe as probe
import duvur

from dl_helpers import base_repository
from vurevoz._vurevoz import kr

FAMILY = "base"
S = kr.dl.base.semantics

PREDICATE = {"static": "StaticPredicate", "fluent": "FluentPredicate", "derived": "DerivedPredicate"}


def _atomic(category):
    return [
        (f"{category}Atomic{scope}{kind.capitalize()}", [("predicate", kind), ("polarity", "polarity")])
        for scope in ("State", "Goal")
        for kind in ("static", "fluent", "derived")
    ]


CONCEPTS = [
    ("ConceptBot", []),
    ("ConceptTop", []),
    *_atomic("Concept"),
    ("ConceptIntersection", [("lhs", "concept"), ("rhs", "concept")]),
    ("ConceptUnion", [("lhs", "concept"), ("rhs", "concept")]),
    ("ConceptNegation", [("arg", "concept")]),
    ("ConceptValueRestriction", [("lhs", "role"), ("rhs", "concept")]),
    ("ConceptExistentialQuantification", [("lhs", "role"), ("rhs", "concept")]),
    ("ConceptAtLeastNumberRestriction", [("n", "n"), ("role", "role")]),
    ("ConceptAtMostNumberRestriction", [("n", "n"), ("role", "role")]),
    ("ConceptExactNumberRestriction", [("n", "n"), ("role", "role")]),
    ("ConceptQualifiedAtLeastNumberRestriction", [("n", "n"), ("role", "role"), ("concept", "concept")]),
    ("ConceptQualifiedAtMostNumberRestriction", [("n", "n"), ("role", "role"), ("concept", "concept")]),
    ("ConceptQualifiedExactNumberRestriction", [("n", "n"), ("role", "role"), ("concept", "concept")]),
    ("ConceptRoleValueMap", [("lhs", "role"), ("rhs", "role")]),
    ("ConceptAgreement", [("lhs", "role"), ("rhs", "role")]),
    ("ConceptRoleFillers", [("role", "role"), ("objects", "objects")]),
    ("ConceptOneOf", [("objects", "objects")]),
    ("ConceptNominal", [("object", "object")]),
]

ROLES = [
    ("RoleUniversal", []),
    *_atomic("Role"),
    ("RoleIntersection", [("lhs", "role"), ("rhs", "role")]),
    ("RoleUnion", [("lhs", "role"), ("rhs", "role")]),
    ("RoleComplement", [("arg", "role")]),
    ("RoleInverse", [("arg", "role")]),
    ("RoleComposition", [("lhs", "role"), ("rhs", "role")]),
    ("RoleTransitiveClosure", [("arg", "role")]),
    ("RoleReflexiveTransitiveClosure", [("arg", "role")]),
    ("RoleRestriction", [("lhs", "role"), ("rhs", "concept")]),
    ("RoleIdentity", [("arg", "concept")]),
]

BOOLEANS = [*_atomic("Boolean"), ("BooleanNonempty", [("arg", "concept_or_role")])]

NUMERICALS = [
    ("NumericalCount", [("arg", "concept_or_role")]),
    ("NumericalDistance", [("lhs", "concept"), ("mid", "role"), ("rhs", "concept")]),
]

FAMILIES = [CONCEPTS, ROLES, BOOLEANS, NUMERICALS]
KINDS = [kind for family in FAMILIES for kind in family]
NAMES = [name for name, _ in KINDS]
FIELDS = dict(KINDS)

# Kinds whose text does not read the record, and kinds whose complexity does not.
TEXT_WITHOUT_RECORD = {"ConceptBot", "ConceptTop", "RoleUniversal"}
CHILDREN = ("concept", "role", "concept_or_role")
LEAVES = {name for name, fields in KINDS if not any(kind in CHILDREN for _, kind in fields)}


def index_class(value_kind):
    """The Index class of a field's values."""
    if value_kind in PREDICATE:
        return getattr(duvur.formalism, PREDICATE[value_kind] + "Index")
    return {"concept": S.ConceptIndex, "role": S.RoleIndex, "object": duvur.formalism.ObjectIndex}[value_kind]


def view_class(value_kind):
    """The class of what a View getter returns for a field's values."""
    if value_kind in PREDICATE:
        return getattr(duvur.formalism, PREDICATE[value_kind])
    return {"concept": S.Concept, "role": S.Role, "object": duvur.formalism.Object}[value_kind]


def getter(field, value_kind):
    """The name of the View getter of a field."""
    return f"get_{field}"


def repository():
    return base_repository()


def parse(text, repository):
    return probe.parse_base(text, repository)


def declarations(repository):
    """The declarations that fields of the family's kinds name, by value kind: none."""
    return {}
