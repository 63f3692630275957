"""Registries with tables for native classes, the rows of those tables, and
the native values of the serialization tests."""

import _planning_probe as planning_probe
import dl_probes as probe
import duvur
from redozurarov.serialization import Dictionaries
from vurevoz._vurevoz import datasets, kr, serialization

ConceptBot = kr.dl.base.semantics.ConceptBot
Object = duvur.formalism.Object
PREDICATES = [duvur.formalism.StaticPredicate, duvur.formalism.FluentPredicate, duvur.formalism.DerivedPredicate]

_PREDICATE = ["predicate", "polarity"]
_ATOMIC = [
    f"{category}{kind}{predicate}"
    for category in ("Concept", "Role", "Boolean")
    for kind in ("AtomicState", "AtomicGoal")
    for predicate in ("Static", "Fluent", "Derived")
]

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
    booleans = [
        *((name, ["lhs", "rhs"]) for name in comparisons),
        ("BooleanConstant", ["value"]),
        ("BooleanAnd", ["lhs", "rhs"]),
        ("BooleanOr", ["lhs", "rhs"]),
        ("BooleanNot", ["arg"]),
    ]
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


def _policy_tables(module, kinds):
    """(class, columns) of the features, conditions and effects of a policy family (`module`:
    `kr.ps.base` or `kr.ps.ext`) in native-type order: the feature handles of `kinds`, their
    concrete features, then the condition and the effect chains."""
    P, D = module, module.dl
    conditions = ["PositiveBoolean", "NegativeBoolean", "EqualZeroNumerical", "GreaterZeroNumerical"]
    effects = ["PositiveBoolean", "NegativeBoolean", "UnchangedBoolean", "IncreasesNumerical", "DecreasesNumerical", "UnchangedNumerical"]
    return [
        *[(getattr(D, kind + "Feature"), ["variant"]) for kind in kinds],
        *[(getattr(D, f"Concrete{kind}Feature"), ["symbol", "expression"]) for kind in kinds],
        (P.ConditionVariant, ["variant"]),
        (D.ConcreteConditionVariant, ["variant"]),
        *[(getattr(D, kind + "Condition"), ["feature"]) for kind in conditions],
        (P.EffectVariant, ["variant"]),
        (D.ConcreteEffectVariant, ["variant"]),
        *[(getattr(D, kind + "Effect"), ["feature"]) for kind in effects],
    ]


def _base_policy_tables():
    """(class, columns) of the Base policy table types in native-type order."""
    P = kr.ps.base
    return _policy_tables(P, ["Boolean", "Numerical"]) + [
        (P.Rule, ["symbol", "conditions", "effects"]),
        (P.Sketch, ["boolean_features", "numerical_features", "rules"]),
    ]


# The Ext family's features, conditions and effects.
EXT_POLICY_TABLES = _policy_tables(kr.ps.ext, ["Concept", "Role", "Boolean", "Numerical"])
BASE_POLICY_TABLES = _base_policy_tables()
_RULE = ["source", "target", "conditions"]
_REGISTER_RULE = [*_RULE, "effects", "feature", "register"]
_CATEGORIES = ("concept", "role", "boolean", "numerical")
# The Ext repository's rule variants, module rule kinds, memory states, module symbols, modules and programs.
EXT_MODULE_TABLES = [
    (kr.ps.ext.RuleVariant, ["symbol", "variant"]),
    (kr.ps.ext.ConceptLoadRule, _REGISTER_RULE),
    (kr.ps.ext.RoleLoadRule, _REGISTER_RULE),
    (kr.ps.ext.SketchRule, [*_RULE, "effects"]),
    (kr.ps.ext.DoRule, [*_RULE, "effects", "action_name", "arguments"]),
    (kr.ps.ext.CallRule, [*_RULE, "callee", "arguments"]),
    (kr.ps.ext.ConceptChooseRule, _REGISTER_RULE),
    (kr.ps.ext.RoleChooseRule, _REGISTER_RULE),
    (kr.ps.ext.MemoryState, ["name"]),
    (kr.ps.ext.ModuleSymbol, ["name"]),
    (
        kr.ps.ext.Module,
        [
            "symbol",
            *(f"{category}_arguments" for category in _CATEGORIES),
            "concept_registers",
            "role_registers",
            *(f"{category}_features" for category in _CATEGORIES),
            "entry_memory_state",
            "memory_states",
            "memory_transitions",
        ],
    ),
    (kr.ps.ext.ModuleProgram, ["entry_module", "modules"]),
]

UNS_POLICY_TABLES = [
    (kr.uns.dl.ConcreteBooleanFeature, ["symbol", "expression"]),
    (kr.uns.dl.BooleanFeature, ["variant"]),
    (kr.uns.ClassifierLiteral, ["feature", "polarity"]),
    (kr.uns.ClassifierClause, ["literals"]),
    (kr.uns.Classifier, ["symbol", "features", "clauses"]),
]

_EXECUTION_COLUMNS = {
    "RegisterValues": ["concept_values", "role_values"],
    "CallArguments": [f"{category}_arguments" for category in _CATEGORIES],
    "CallStack": ["module", "memory_state", "registers", "arguments", "caller"],
    "ExecutionState": ["state", "program", "phase", "call_stack"],
}
# The execution records of `kr.ps.ext`, the four ground ones then the four lifted ones.
EXECUTION_TABLES = [(getattr(kr.ps.ext, tag + record), columns) for tag in ("Ground", "Lifted") for record, columns in _EXECUTION_COLUMNS.items()]


def policy_registry(policy_tables, semantics, fields=None, skip=()):
    """A registry with a table for every policy class of `policy_tables`
    (prefix: its name followed by ':'; selection: the entry of `fields` under
    its name, if any), for every class of the constructors of `semantics` that
    has the Base kinds (prefix `Name#`), for the objects and the predicates,
    but the classes named in `skip`."""
    fields = fields or {}
    dictionaries = Dictionaries()
    for native_type, _ in policy_tables:
        name = native_type.__name__
        if name not in skip:
            serialization.register_table(dictionaries, native_type, name + "s", name + ":", fields.get(name))
    tables = [(getattr(semantics, name), f"{name}#") for name in BASE_COLUMNS if name not in skip]
    for native_type, prefix in [*tables, (Object, "o"), *zip(PREDICATES, ("ps", "pf", "pd"))]:
        serialization.register_table(dictionaries, native_type, prefix + "s", prefix)
    return dictionaries


DENOTATION_CLASSES = [getattr(kr.dl.base.semantics, f"{category}Denotation") for category in ("Concept", "Role", "Boolean", "Numerical")]
DENOTATION_COLUMNS = [["values"], ["values"], ["value"], ["value"]]

PREDICATE_KINDS = ["Static", "Fluent", "Derived"]
FUNCTION_KINDS = ["Static", "Fluent", "Auxiliary"]

DOMAIN_COLUMNS = [
    "name",
    "static_predicates",
    "fluent_predicates",
    "derived_predicates",
    "static_functions",
    "fluent_functions",
    "auxiliary_function",
    "constants",
    "actions",
    "axioms",
]
LIFTED_TASK_COLUMNS = [
    "name",
    "domain",
    "derived_predicates",
    "objects",
    "static_ground_atoms",
    "fluent_ground_atoms",
    "static_ground_function_term_values",
    "fluent_ground_function_term_values",
    "auxiliary_ground_function_term_value",
    "goal",
    "metric",
    "axioms",
]
GROUND_TASK_COLUMNS = (
    LIFTED_TASK_COLUMNS[:6] + ["derived_ground_atoms"] + LIFTED_TASK_COLUMNS[6:] + ["fdr_variables", "fdr_facts", "ground_actions", "ground_axioms"]
)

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
    + [
        entry
        for tag in ("Lifted", "Ground")
        for entry in [
            (f"{tag}UnaryOperator", ["operator", "arg"]),
            (f"{tag}ArithmeticBinaryOperator", ["operator", "lhs", "rhs"]),
            (f"{tag}MultiOperator", ["operator", "args"]),
            (f"{tag}BooleanBinaryOperator", ["operator", "lhs", "rhs"]),
        ]
    ]
    + [(f"{tag}{kind}NumericEffect", ["operator", "function_term", "function_expression"]) for tag in ("Lifted", "Ground") for kind in ("Fluent", "Auxiliary")]
    + [("LiftedConditionalEffect", ["variables", "condition", "effect"]), ("GroundConditionalEffect", ["condition", "effect"])]
    + [
        ("LiftedConjunctiveEffect", ["literals", "numeric_effects", "auxiliary_numeric_effect"]),
        ("GroundConjunctiveEffect", ["add_fdr_facts", "delete_fdr_facts", "numeric_effects", "auxiliary_numeric_effect"]),
        ("LiftedAction", ["name", "original_name", "original_arity", "variables", "condition", "effects"]),
        ("GroundAction", ["binding", "condition", "effects"]),
        ("LiftedAxiom", ["variables", "body", "head"]),
        ("GroundAxiom", ["binding", "body", "head"]),
        ("Metric", ["optimization_direction", "function_expression"]),
        ("Domain", DOMAIN_COLUMNS),
        ("LiftedTask", LIFTED_TASK_COLUMNS),
        ("GroundTask", GROUND_TASK_COLUMNS),
    ]
    + [
        ("FluentFDRVariable", ["atoms"]),
        ("LiftedConjunctiveCondition", ["variables", "static_literals", "fluent_literals", "derived_literals", "numeric_constraints"]),
        (
            "GroundConjunctiveCondition",
            ["static_ground_literals", "derived_ground_literals", "positive_fdr_facts", "negative_fdr_facts", "numeric_constraints"],
        ),
    ]
    + [(f"{kind}PredicateBinding", ["relation", "objects"]) for kind in PREDICATE_KINDS]
    + [(f"{kind}FunctionBinding", ["relation", "objects"]) for kind in FUNCTION_KINDS]
    + [("ActionBinding", ["relation", "objects"]), ("AxiomBinding", ["relation", "objects"])]
    + [("TermData", ["variant"])]
    + [(f"{tag}{kind}", ["variant"]) for kind in ("FunctionExpression", "ArithmeticOperator", "BooleanOperator") for tag in ("Lifted", "Ground")]
    + [(f"{tag}{kind}NumericEffectOperator", ["variant"]) for tag in ("Lifted", "Ground") for kind in ("Fluent", "Auxiliary")]
    + [("FDRFact", ["fdr_variable", "value"])]
)

# The classes of the table types in table order, as far as they are built.
STATE_COLUMNS = ["fluent_ground_atoms", "derived_ground_atoms", "fluent_ground_function_term_values"]
ANNOTATED_COLUMNS = ["state", "goal_distance", "is_initial", "is_goal", "is_alive", "is_unsolvable"]
FLAG_COLUMNS = ["is_initial", "is_goal", "is_alive", "is_unsolvable"]
LABEL_TABLES = [
    *(
        table
        for tag in ("Ground", "Lifted")
        for table in (
            (getattr(datasets, f"{tag}StateGraphVertexLabel"), ["state"]),
            (getattr(datasets, f"{tag}AnnotatedStateGraphVertexLabel"), ANNOTATED_COLUMNS),
            (getattr(kr.ps.base, f"{tag}SketchProofVertexLabel"), ["state", *FLAG_COLUMNS]),
            (getattr(kr.ps.ext, f"{tag}ModuleProgramProofVertexLabel"), ["execution_state", *FLAG_COLUMNS]),
        )
    ),
    (datasets.StateGraphEdgeLabel, ["action", "cost"]),
    (kr.ps.base.SketchProofEdgeLabel, ["transition", "rule"]),
    (kr.ps.ext.ModuleProgramProofStateTransition, ["action", "cost"]),
    (kr.ps.ext.ModuleProgramProofEdgeLabel, ["state_transition", "rule"]),
]
STATE_TABLES = [(duvur.GroundState, STATE_COLUMNS), (duvur.LiftedState, STATE_COLUMNS)]
NODE_TABLES = [(duvur.GroundNode, ["state", "metric"]), (duvur.LiftedNode, ["state", "metric"])]

TABLE_CLASSES = [
    *BASE_CLASSES,
    *(cls for cls, _ in (*EXT_CLASSES, *UNS_CLASSES)),
    *DENOTATION_CLASSES,
    *(cls for cls, _ in BASE_POLICY_TABLES + EXT_POLICY_TABLES + EXT_MODULE_TABLES + UNS_POLICY_TABLES + EXECUTION_TABLES),
    *(cls for cls, _ in LABEL_TABLES),
    *(getattr(duvur.formalism, name) for name, _ in PLANNING_TABLES),
    *(cls for cls, _ in STATE_TABLES + NODE_TABLES),
]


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


UNREGISTERED = "Unregistered serialization type: "


def cls(name):
    """The planning formalism class `name` of duvur."""
    return getattr(duvur.formalism, name)


def full_registry():
    """A registry with a table for every planning class built so far; each
    table's prefix is its class name followed by ':'."""
    return registry(*[(cls(name), name + ":") for name, _ in PLANNING_TABLES])


def table(dictionaries, name):
    return rows(dictionaries, cls(name))


def planning_tables(task):
    """The serialization of a planning task (`get_task()` of a ground or lifted one), table by
    table: equal for two tasks made alike, numbers included."""
    dictionaries = full_registry()
    serialization.serialize(dictionaries, task.get_task())
    return {name: table(dictionaries, name) for name, _ in PLANNING_TABLES}


def referenced(dictionaries, reference):
    """The row that a reference text names; its prefix is its class name."""
    name, row_id = reference.split(":")
    return table(dictionaries, name)[int(row_id)]


def assert_names_view_of(message, *names):
    """The unregistered-type message names the view of the element spelled by
    `names`: the names in order in the element part of the view type (the
    text before its repository argument)."""
    assert message.startswith(UNREGISTERED + "zub::View<zub::")
    element = message.removeprefix(UNREGISTERED).split("zub::formalism::Repository<")[0]
    position = 0
    for name in names:
        position = element.index(name, position) + len(name)
    assert message.endswith(" > >") or message.endswith(">")


def with_values(views, column):
    """The first view of `views` that stores inline values in `column`, and those values."""
    return next((view, values) for view in views if (values := planning_probe.data_values(view, column)))


def sample(tiles, name):
    """A value of the class `name` from the tiles task."""
    lifted, ground = tiles
    tag = "Ground" if name.startswith("Ground") else "Lifted"
    owner = ground if tag == "Ground" else lifted
    conditions = planning_probe.views(owner, f"{tag}ConjunctiveCondition")
    if name.endswith("FunctionExpression"):
        return with_values(planning_probe.views(owner, f"{tag}BooleanBinaryOperator"), "lhs")[1][0]
    if name.endswith("ArithmeticOperator"):
        expressions = [e for o in planning_probe.views(owner, f"{tag}ArithmeticBinaryOperator") for e in planning_probe.data_values(o, "rhs")]
        return with_values(expressions, "variant")[1][0]
    if name.endswith("BooleanOperator"):
        return with_values(conditions, "numeric_constraints")[1][0]
    if name.endswith("NumericEffectOperator"):
        column = "auxiliary_numeric_effect" if "Auxiliary" in name else "numeric_effects"
        return with_values(planning_probe.views(owner, f"{tag}ConjunctiveEffect"), column)[1][0]
    if name == "FDRFact":
        return with_values(planning_probe.views(ground, "GroundConjunctiveCondition"), "positive_fdr_facts")[1][0]
    if name in ("ActionBinding", "AxiomBinding"):
        return planning_probe.binding_of(planning_probe.views(ground, "Ground" + name.removesuffix("Binding"))[0])
    if name.endswith("Binding"):
        kind = name.removesuffix("Binding")
        holder = f"Ground{kind.removesuffix('Predicate')}Atom" if kind.endswith("Predicate") else f"Ground{kind.removesuffix('Function')}FunctionTerm"
        return planning_probe.binding_of(planning_probe.views(ground, holder)[0])
    if name == "TermData":
        return planning_probe.terms_of(planning_probe.views(lifted, "LiftedStaticAtom")[0])[0]
    return planning_probe.views(ground if name.startswith("Ground") else lifted, name)[0]
