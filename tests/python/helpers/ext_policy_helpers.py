"""An Ext policy repository with its constructor repository, and its features, conditions, effects,
memory states, registers and rule variants made from names and texts."""

import dl_probes as probe

from dl_helpers import declare, ext_repository
from policy_helpers import ConditionsEffects

from vurevoz._vurevoz import kr

X = kr.ps.ext
XD = X.dl


class Features(ConditionsEffects):
    """A policy repository over a fresh Ext constructor repository (over `planning_domain`, if
    given), with its features, conditions and effects."""

    policies = X

    def __init__(self, factory=None, planning_domain=None):
        self.dl = ext_repository(planning_domain)
        self.repository = (factory or X.RepositoryFactory()).create(self.dl)

    def concrete(self, kind, symbol, text):
        data = getattr(XD, f"Concrete{kind}FeatureData")()
        data.feature = probe.parse_ext(text, self.dl).get_index()
        data.symbol = symbol
        return self.repository.get_or_create(data)

    def feature(self, kind, symbol, text):
        data = getattr(XD, f"{kind}FeatureData")()
        data.variant = self.concrete(kind, symbol, text).get_index()
        return self.repository.get_or_create(data)


class Rules(Features):
    """Features, conditions, effects, memory states and registers of one Ext policy repository."""

    def named(self, family, name):
        record = getattr(X, f"{family}Data")()
        record.name = name
        return self.repository.get_or_create(record).get_index()

    def register(self, category, name):
        return declare(self.dl, f"{category}Register", name).get_index()

    def atom(self, kind, feature):
        """The index of the condition or effect variant over the concrete `kind` ("PositiveBooleanCondition") on `feature`."""
        return self.variants(self.kind_view(kind, feature))[1].get_index()

    def variant(self, symbol, rule):
        record = X.RuleVariantData()
        record.symbol = symbol
        record.variant = rule.get_index()
        return self.repository.get_or_create(record)
