"""Ext policy repositories over the blocks fixtures for the module parsers and factory, and module texts."""

from planning_helpers import load
from vurevoz._vurevoz import kr

X = kr.ps.ext
XD = X.dl

# The fields of a ModuleData, in declared order.
MODULE_FIELDS = [
    "symbol",
    "concept_arguments",
    "role_arguments",
    "boolean_arguments",
    "numerical_arguments",
    "concept_registers",
    "role_registers",
    "concept_features",
    "role_features",
    "boolean_features",
    "numerical_features",
    "entry_memory_state",
    "memory_states",
    "memory_transitions",
]


def fresh_repository(planning_domain):
    return X.RepositoryFactory().create(kr.dl.ext.ConstructorRepositoryFactory().create(planning_domain))


def module_setting(domain="blocks4ops", problem="p3.pddl"):
    """A task's planning domain and a fresh Ext policy repository over a constructor repository made from it."""
    planning_domain = load(domain, problem).domain
    return planning_domain, fresh_repository(planning_domain)


def feature(kind, symbol, expression):
    return f"(:{kind} (:symbol {symbol}) (:expression {expression}))"


def group(symbol, *bodies, source="s0", target="s1"):
    return f"(:rule (:symbol {symbol}) (:expression (:source-memory {source}) (:target-memory {target}) {' '.join(bodies)}))"


def load_body(conditions="", feature_line="(:concept cx)", register="(:register (:concept r))", effects="", keyword="load"):
    return f"(:{keyword} (:conditions {conditions}) {feature_line} {register} {effects})"


def do_body(conditions="", action='"pick-up"', arguments="cx", effects=""):
    return f"(:do (:conditions {conditions}) (:action {action}) (:arguments {arguments}) (:effects {effects}))"


def call_body(conditions="", callee="other", arguments=""):
    return f"(:call (:conditions {conditions}) (:callee {callee}) (:arguments {arguments}))"


HOLD = '(b_nonempty (c_atomic_state "holding"))'
CLEAR = '(n_count (c_atomic_state "clear"))'
ON = '(r_atomic_state "on")'
FEATURES = " ".join(
    [
        feature("concept", "cx", "(c_argument x)"),
        feature("role", "on", ON),
        feature("boolean", "b", HOLD),
        feature("numerical", "n", CLEAR),
    ]
)


def module(symbol="m", arguments="(:concept x)", registers="(:concept r)", entry="s0", memory="s0 s1", features=FEATURES, rules=""):
    return (
        f"(:module (:symbol {symbol}) (:arguments {arguments}) (:registers {registers}) (:entry {entry}) (:memory {memory})"
        f" (:features {features}) (:rules {rules}))"
    )


def program(entry, *modules):
    return f"(:program (:entry {entry}) {' '.join(modules)})"
