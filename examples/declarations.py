"""What a planning domain declares, and what a reference sketch or program expects of it.

A reference reads the predicates of the domain it was written for by name (making it over
a domain without them raises kr.UndefinedSymbolError), and its rules lead through that
domain's actions. The examples match both against the domain's own declarations, which
they read from the domain's row in a serialization registry."""

from dataclasses import dataclass

import duvur
from redozurarov.serialization import Dictionaries
from vurevoz import serialization

FORMALISM = duvur.formalism
# The domain's columns that list its predicates, with the classes of their rows.
PREDICATE_COLUMNS = {
    "static_predicates": FORMALISM.StaticPredicate,
    "fluent_predicates": FORMALISM.FluentPredicate,
    "derived_predicates": FORMALISM.DerivedPredicate,
}


@dataclass(frozen=True)
class Declarations:
    """The predicates and the actions of a domain, as "name/arity" texts."""

    predicates: frozenset
    actions: frozenset


def declarations(planning_domain):
    """What `planning_domain` (a duvur.PlanningDomain) declares."""
    registry = Dictionaries()
    serialization.register_table(registry, FORMALISM.Domain, "domains", "domain", fields=[*PREDICATE_COLUMNS, "actions"])
    for column, predicate_class in PREDICATE_COLUMNS.items():
        serialization.register_table(registry, predicate_class, column, column, fields=["name", "arity"])
    serialization.register_table(registry, FORMALISM.LiftedAction, "actions", "action", fields=["name", "original_arity"])
    serialization.serialize(registry, planning_domain.get_domain())
    predicates = [row for predicate_class in PREDICATE_COLUMNS.values() for row in serialization.table(registry, predicate_class)]
    actions = serialization.table(registry, FORMALISM.LiftedAction)
    return Declarations(
        frozenset(f"{row['name']}/{row['arity']}" for row in predicates),
        frozenset(f"{row['name']}/{row['original_arity']}" for row in actions),
    )


@dataclass(frozen=True)
class Expectation:
    """What a reference expects of a domain: the domain it was written for, the predicates
    it reads and that domain's actions, as "name/arity" texts."""

    domain: str
    predicates: tuple
    actions: tuple

    def is_met_by(self, declared):
        return declared.predicates.issuperset(self.predicates) and declared.actions.issuperset(self.actions)

    def __str__(self):
        return f"{self.domain}, with the predicates {', '.join(self.predicates)} and the actions {', '.join(self.actions)}"
