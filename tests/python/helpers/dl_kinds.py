"""The constructor kinds of the description-logic families in kind order, with their record fields.

A field is (name, value kind); the value kinds are "concept", "role", "boolean" and "numerical"
(children), "static", "fluent" and "derived" (predicates), "polarity", "n", "object", "objects",
"concept_or_role", "truth" (a boolean constant), "number" (a numerical constant) and, for the
`reference` of the Ext kinds that refer to a declaration of `kr.dl.ext`, the declaration's class
name ("ConceptRegister", "BooleanArgument", ...), which is also the kind's name.
"""

import dl_probes as probe
import duvur
import pytest
from dl_helpers import base_repository, ext_repository, kinds_task, uns_repository
from vurevoz._vurevoz import kr

PREDICATE = {"static": "StaticPredicate", "fluent": "FluentPredicate", "derived": "DerivedPredicate"}
CHILDREN = ("concept", "role", "boolean", "numerical", "concept_or_role")
# Value kinds held as one of our or the planning library's index objects.
INDEX_KINDS = ["concept", "role", "boolean", "numerical", *PREDICATE, "object"]


def _atomic(category):
    return [
        (f"{category}Atomic{scope}{kind.capitalize()}", [("predicate", kind), ("polarity", "polarity")])
        for scope in ("State", "Goal")
        for kind in ("static", "fluent", "derived")
    ]


def _binary(names, child):
    return [(name, [("lhs", child), ("rhs", child)]) for name in names]


CONCEPTS = [
    ("ConceptBot", []),
    ("ConceptTop", []),
    *_atomic("Concept"),
    *_binary(["ConceptIntersection", "ConceptUnion"], "concept"),
    ("ConceptNegation", [("arg", "concept")]),
    ("ConceptValueRestriction", [("lhs", "role"), ("rhs", "concept")]),
    ("ConceptExistentialQuantification", [("lhs", "role"), ("rhs", "concept")]),
    ("ConceptAtLeastNumberRestriction", [("n", "n"), ("role", "role")]),
    ("ConceptAtMostNumberRestriction", [("n", "n"), ("role", "role")]),
    ("ConceptExactNumberRestriction", [("n", "n"), ("role", "role")]),
    ("ConceptQualifiedAtLeastNumberRestriction", [("n", "n"), ("role", "role"), ("concept", "concept")]),
    ("ConceptQualifiedAtMostNumberRestriction", [("n", "n"), ("role", "role"), ("concept", "concept")]),
    ("ConceptQualifiedExactNumberRestriction", [("n", "n"), ("role", "role"), ("concept", "concept")]),
    *_binary(["ConceptRoleValueMap", "ConceptAgreement"], "role"),
    ("ConceptRoleFillers", [("role", "role"), ("objects", "objects")]),
    ("ConceptOneOf", [("objects", "objects")]),
    ("ConceptNominal", [("object", "object")]),
]

ROLES = [
    ("RoleUniversal", []),
    *_atomic("Role"),
    *_binary(["RoleIntersection", "RoleUnion"], "role"),
    ("RoleComplement", [("arg", "role")]),
    ("RoleInverse", [("arg", "role")]),
    *_binary(["RoleComposition"], "role"),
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

COMPARISONS = ["Eq", "Neq", "Lt", "Le", "Gt", "Ge"]


def _references(category, *declarations):
    return [(f"{category}{declaration}", [("reference", f"{category}{declaration}")]) for declaration in declarations]


EXT_CONCEPTS = [*CONCEPTS, *_references("Concept", "Register", "Argument")]
EXT_ROLES = [*ROLES, *_references("Role", "Register", "Argument")]
EXT_BOOLEANS = [*BOOLEANS, *_references("Boolean", "Argument")]
EXT_NUMERICALS = [*NUMERICALS, *_references("Numerical", "Argument")]

UNS_BOOLEANS = [
    *BOOLEANS,
    *_binary([f"Boolean{comparison}" for comparison in COMPARISONS], "boolean"),
    *_binary([f"Numerical{comparison}" for comparison in COMPARISONS], "numerical"),
    ("BooleanConstant", [("identifier", "truth")]),
    *_binary(["BooleanAnd", "BooleanOr"], "boolean"),
    ("BooleanNot", [("arg", "boolean")]),
]

UNS_NUMERICALS = [
    *NUMERICALS,
    ("NumericalConstant", [("identifier", "number")]),
    *_binary([f"Numerical{operation}" for operation in ("Add", "Sub", "Mul", "Div", "Min", "Max")], "numerical"),
]

# Kinds whose text does not read the record, with their text; the Ext printers
# read the record of every concept kind.
TEXT_WITHOUT_RECORD = {"ConceptBot": "(c_bot)", "ConceptTop": "(c_top)", "RoleUniversal": "(r_universal)"}
EXT_TEXT_WITHOUT_RECORD = {"RoleUniversal": "(r_universal)"}


def getter(field, value_kind):
    """The View getter of a Data field: a constant's `identifier` reads as `get_value`,
    a declaration reference as the declaration's kind (`get_register`, `get_argument`)."""
    if value_kind in ("truth", "number"):
        return "get_value"
    if field == "reference":
        return "get_register" if value_kind.endswith("Register") else "get_argument"
    return f"get_{field}"


class KindFamily:
    """The kind classes of one family in its `semantics` module, category by category."""

    def __init__(self, name, semantics, categories, category_indices, parse, repository, text_without_record):
        self.name = name
        self.semantics = semantics
        self.categories = categories
        self.kinds = [kind for category in categories for kind in category]
        self.names = [name for name, _ in self.kinds]
        self.fields = dict(self.kinds)
        self.leaves = {name for name, fields in self.kinds if not any(kind in CHILDREN for _, kind in fields)}
        # The value kinds of the declarations that reference fields name.
        self.declarations = [kind for _, fields in self.kinds for field, kind in fields if field == "reference"]
        # The value kinds held as index objects.
        self.index_kinds = [*INDEX_KINDS, *self.declarations]
        self.text_without_record = text_without_record
        self._category_indices = category_indices
        self._parse = parse
        self._repository = repository

    def __repr__(self):
        return self.name

    def repository(self):
        """A new constructor repository of the family over the kinds task's layer."""
        return self._repository(kinds_task().domain)

    def parse(self, text, repository):
        """The category view of the constructor `text` reads as in `repository`."""
        return self._parse(text, repository)

    def kind_view(self, text, repository=None):
        """The kind view of a constructor read from `text` into `repository` (a new one by default)."""
        return probe.held(self.parse(text, self.repository() if repository is None else repository))

    def index_class(self, value_kind):
        """The Index class of a field's values."""
        if value_kind in PREDICATE:
            return getattr(duvur.formalism, PREDICATE[value_kind] + "Index")
        if value_kind == "object":
            return duvur.formalism.ObjectIndex
        if value_kind in self.declarations:
            return getattr(kr.dl.ext, f"{value_kind}Index")
        return self._category_indices[value_kind]

    def view_class(self, value_kind):
        """The class of what a View getter returns for a field's children."""
        if value_kind in PREDICATE:
            return getattr(duvur.formalism, PREDICATE[value_kind])
        if value_kind == "object":
            return duvur.formalism.Object
        if value_kind in self.declarations:
            return getattr(kr.dl.ext, value_kind)
        return getattr(self.semantics, value_kind.capitalize())


def _category_indices(module, suffix):
    return {category: getattr(module, f"{category.capitalize()}{suffix}") for category in CHILDREN[:4]}


BASE = KindFamily(
    "base",
    kr.dl.base.semantics,
    [CONCEPTS, ROLES, BOOLEANS, NUMERICALS],
    _category_indices(kr.dl.base.semantics, "Index"),
    probe.parse_base,
    base_repository,
    TEXT_WITHOUT_RECORD,
)

EXT = KindFamily(
    "ext",
    kr.dl.ext.semantics,
    [EXT_CONCEPTS, EXT_ROLES, EXT_BOOLEANS, EXT_NUMERICALS],
    _category_indices(kr.dl.ext, "ConstructorIndex"),
    probe.parse_ext,
    ext_repository,
    EXT_TEXT_WITHOUT_RECORD,
)

UNS = KindFamily(
    "uns",
    kr.dl.uns.semantics,
    [CONCEPTS, ROLES, UNS_BOOLEANS, UNS_NUMERICALS],
    _category_indices(kr.dl.uns, "ConstructorIndex"),
    probe.parse_uns,
    uns_repository,
    TEXT_WITHOUT_RECORD,
)

FAMILIES = [BASE, EXT, UNS]


def kinds(names=None):
    """Parameters (family, kind name) over every kind of every family, or over
    the kinds `names` in each family that has them."""
    return [pytest.param(family, name, id=f"{family}-{name}") for family in FAMILIES for name in family.names if names is None or name in names]


def kind_rows(table):
    """Parameters (family, kind name, *rest) over the rows (kind name, *rest)
    of `table`, each in every family that has the kind."""
    return [pytest.param(family, *row, id=f"{family}-{row[0]}") for row in table for family in FAMILIES if row[0] in family.fields]
