"""The record probes of the description-logic families as one module.

Each family's probes live in a test extension of their own (`_base_probe`, `_ext_probe`,
`_uns_probe`), so that they compile apart; `intern`, `wrap`, `held`, `empty_category` and `get_arg`
here go to the extension of the family whose class their first argument has.
"""

# The package first: the probes' signatures below name its classes, and a signature
# rendered before they are registered names the C++ types instead.
import _base_probe
import _ext_probe
import _uns_probe
import vurevoz._vurevoz  # noqa: F401
from _base_probe import parse_base
from _ext_probe import ext_evaluate, parse_ext
from _uns_probe import parse_uns

__all__ = ["empty_category", "ext_evaluate", "get_arg", "held", "intern", "parse_base", "parse_ext", "parse_uns", "wrap"]

_FAMILIES = (_base_probe, _ext_probe, _uns_probe)


def _family(value):
    for family in _FAMILIES:
        if family.handles(value):
            return family
    raise TypeError(f"no record probe takes an argument of type {type(value).__name__}")


def intern(repository, data):
    return _family(data).intern(repository, data)


def wrap(kind_view):
    return _family(kind_view).wrap(kind_view)


def held(category_view):
    return _family(category_view).held(category_view)


def empty_category(repository, category):
    return _family(repository).empty_category(repository, category)


def get_arg(constructor):
    family = _family(constructor)
    if not hasattr(family, "get_arg"):
        raise TypeError(f"no get_arg probe takes an argument of type {type(constructor).__name__}")
    return family.get_arg(constructor)


# The signatures of every family's probe, which name the classes it returns.
get_arg.__doc__ = "\n".join(family.get_arg.__doc__ for family in _FAMILIES if hasattr(family, "get_arg"))
