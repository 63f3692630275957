"""An Ext policy repository with its constructor repository, and its features made from texts."""

import dl_probes as probe

from dl_helpers import ext_repository

from vurevoz._vurevoz import kr

X = kr.ps.ext
XD = X.dl


class Features:
    """A policy repository over a fresh Ext constructor repository."""

    def __init__(self, factory=None):
        self.dl = ext_repository()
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
