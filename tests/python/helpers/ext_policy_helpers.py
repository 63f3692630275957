"""An Ext policy repository with its constructor repository, and its features, conditions, effects,
memory states, registers, rule variants, rules, modules and programs made from names and texts."""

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


class Records(Rules):
    """An Ext policy repository over a fresh constructor repository, with makers of its records."""

    def intern(self, data):
        return self.repository.get_or_create(data)

    def state(self, name):
        return self.named("MemoryState", name)

    def symbol(self, name):
        return self.named("ModuleSymbol", name)

    def declaration(self, declaration, name, identifier=0):
        return declare(self.dl, declaration, name, identifier)

    def rule(self, kind, source="m0", target="m1", **fields):
        """The rule of kind `kind` ("ConceptLoad", "Sketch", ...) from `source` to `target` with `fields`."""
        data = getattr(X, f"{kind}RuleData")()
        data.source, data.target = self.state(source), self.state(target)
        for field, value in fields.items():
            setattr(data, field, value)
        return self.intern(data)

    def module_data(self, name="main", **fields):
        """Module data named `name`, its entry m0; `fields` maps a field to views or index objects."""
        data = X.ModuleData()
        data.symbol = self.symbol(name)
        data.entry_memory_state = self.state("m0")
        for field, values in fields.items():
            setattr(data, field, [value.get_index() if hasattr(value, "get_index") else value for value in values])
        return data

    def module(self, name="main", **fields):
        """The module `name`; `memory_transitions` may hold groups of rule-variant views."""
        groups = fields.pop("memory_transitions", None)
        data = self.module_data(name, **fields)
        if groups is not None:
            data.memory_transitions = [[variant.get_index() for variant in group] for group in groups]
        return self.intern(data)

    def program(self, entry, modules):
        data = X.ModuleProgramData()
        data.entry_module = entry.get_index()
        data.modules = [module.get_index() for module in modules]
        return self.intern(data)
