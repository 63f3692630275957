"""The Ext constructor kinds of `kr.dl.ext.semantics` in kind order, with their record fields.

Each category lists the Base kinds (base_kinds: the same names and fields) and
then the kinds that refer to a declaration of `kr.dl.ext`; the value kind of
their `reference` is the declaration's class name ("ConceptRegister",
"BooleanArgument", ...). Children are the category classes of `kr.dl.ext`.
"""

import _dl_probe as probe

import base_kinds
from dl_helpers import declare, ext_repository
from vurevoz._vurevoz import kr

FAMILY = "ext"
S = kr.dl.ext.semantics
E = kr.dl.ext


def _references(category, *declarations):
    return [(f"{category}{declaration}", [("reference", f"{category}{declaration}")]) for declaration in declarations]


CONCEPTS = [*base_kinds.CONCEPTS, *_references("Concept", "Register", "Argument")]
ROLES = [*base_kinds.ROLES, *_references("Role", "Register", "Argument")]
BOOLEANS = [*base_kinds.BOOLEANS, *_references("Boolean", "Argument")]
NUMERICALS = [*base_kinds.NUMERICALS, *_references("Numerical", "Argument")]

FAMILIES = [CONCEPTS, ROLES, BOOLEANS, NUMERICALS]
KINDS = [kind for family in FAMILIES for kind in family]
NAMES = [name for name, _ in KINDS]
FIELDS = dict(KINDS)
DECLARATIONS = [kind for _, fields in KINDS for field, kind in fields if field == "reference"]

# Kinds whose text does not read the record (the concept kinds without fields
# are left open), and kinds whose complexity does not.
TEXT_WITHOUT_RECORD = {"RoleUniversal"}
LEAVES = {name for name, fields in KINDS if not any(kind in base_kinds.CHILDREN for _, kind in fields)}


def getter(field, value_kind):
    """The name of the View getter of a field: a reference reads as its declaration's kind."""
    if value_kind in DECLARATIONS:
        return "get_register" if value_kind.endswith("Register") else "get_argument"
    return f"get_{field}"


def index_class(value_kind):
    """The Index class of a field's values."""
    if value_kind in ("concept", "role"):
        return getattr(E, f"{value_kind.capitalize()}ConstructorIndex")
    if value_kind in DECLARATIONS:
        return getattr(E, f"{value_kind}Index")
    return base_kinds.index_class(value_kind)


def view_class(value_kind):
    """The class of what a View getter returns for a field's values."""
    if value_kind in ("concept", "role"):
        return getattr(S, value_kind.capitalize())
    if value_kind in DECLARATIONS:
        return getattr(E, value_kind)
    return base_kinds.view_class(value_kind)


def repository():
    return ext_repository()


def parse(text, repository):
    return probe.parse_ext(text, repository)


def declarations(repository):
    """One declaration of each kind in `repository`, by value kind; each named after its kind in lower case."""
    return {kind: declare(repository, kind, kind.lower()) for kind in DECLARATIONS}
