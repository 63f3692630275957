"""vurevoz: a toolkit for generalized planning.

Graphs with Weisfeiler-Leman certificates, state spaces of planning tasks,
description-logic features, policy sketches, modules and module programs,
classifiers, and serialization of native values into JSON tables.
"""

import sys as _sys

# The extension converts the planning classes registered by duvur and the
# diagnostics and registries of redozurarov: both are loaded first.
import duvur as _duvur  # noqa: F401
import redozurarov.diagnostics as _diagnostics  # noqa: F401
import redozurarov.serialization as _serialization  # noqa: F401

from . import _vurevoz
from ._vurevoz import datasets, graphs, kr, serialization

__all__ = ["graphs", "datasets", "kr", "serialization"]


def _alias_submodules(module, name):
    """Makes `import vurevoz.kr.dl.base` and the like work for the native tree."""
    for attribute, value in vars(module).items():
        if type(value) is type(_sys) and value.__name__.startswith(module.__name__ + "."):
            alias = f"{name}.{attribute}"
            _sys.modules[alias] = value
            _alias_submodules(value, alias)


_alias_submodules(_vurevoz, __name__)
