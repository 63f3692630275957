"""The Python classes of the two grammar families: the feature grammar (`kr.dl.base.grammar`)
and its normal form (`kr.dl.base.cnf_grammar`), which share the Base kinds and their fields
(dl_kinds.py) but differ in what their children are."""

import pytest
from dl_kinds import BASE
from vurevoz._vurevoz import kr

G = kr.dl.base.grammar
N = kr.dl.base.cnf_grammar
MODULES = [G, N]
CATEGORIES = ["Concept", "Role", "Boolean", "Numerical"]

# A test over both families takes `module` from this table.
over_modules = pytest.mark.parametrize("module", MODULES, ids=["grammar", "cnf_grammar"])


def child_suffix(module):
    """What a child of a kind is in `module`: the suffix of its category's classes."""
    return "ConstructorOrNonTerminal" if module is G else "NonTerminal"


def child_index_class(module, category):
    """The Index class that a child field of `category` ("concept" or "role") takes in `module`."""
    return getattr(module, category.capitalize() + child_suffix(module) + "Index")


def triple_names(names):
    """The class names of kinds or handles `names`: all Index classes, then all Data classes, then all View classes."""
    return [f"{name}Index" for name in names] + [f"{name}Data" for name in names] + [name for name in names]


def registered_names(module):
    """The names `module` defines, in registration order."""
    return [name for name in vars(module) if not name.startswith("__")]


def expected_registration(module):
    """The names of `module` in the order its definition registers them."""
    names = []
    for category in BASE.categories:
        names += triple_names([name for name, _ in category])
    names += triple_names(CATEGORIES)
    names += triple_names([f"{category}NonTerminal" for category in CATEGORIES])
    if module is G:
        names += triple_names([f"{category}ConstructorOrNonTerminal" for category in CATEGORIES])
    names += ["ConstructorRepository", "ConstructorRepositoryFactory", "GrammarIndex", "Grammar"]
    if module is G:
        names += ["GrammarSpecification", "GrammarFactory"]
    else:
        names += ["translate", "GenerateStatistics", "GenerateOptions", "GenerateStatus", "GenerateResults", "generate_ground", "generate_lifted"]
    return names
