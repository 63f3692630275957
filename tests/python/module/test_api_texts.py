"""What `help()` shows: every signature and docstring of the API names Python
classes, never a C++ type."""

import re
import types

import duvur
import pytest
import redozurarov
import vurevoz

# C++ scopes, and mangled names (a nested name "N...E", or an "_Z" symbol).
CPP_NAME = re.compile(r"\b(talvo|zub|qel|std|boost|nanobind|duvur|redozurarov)::|\bN\d+[A-Za-z_]\w*E\b|\b_Z\w+")


def texts_of(function):
    """The signatures and the docstring of a function made by the binding runtime."""
    texts = [signature for signature, *_ in getattr(function, "__nb_signature__", ())]
    return texts + [function.__doc__ or ""]


def api_texts(root):
    """(path, text) of every module, class, function, method and property under `root`."""
    prefix = root.__name__
    seen = set()
    pending = [(prefix, root)]
    while pending:
        path, item = pending.pop()
        if id(item) in seen:
            continue
        seen.add(id(item))
        if isinstance(item, types.ModuleType):
            yield path, item.__doc__ or ""
            members = vars(item)
        elif isinstance(item, type):
            yield path, item.__doc__ or ""
            members = vars(item)
        else:
            for text in texts_of(item):
                yield path, text
            continue
        for name, member in members.items():
            if isinstance(member, (types.ModuleType, type)):
                owner = member.__name__ if isinstance(member, types.ModuleType) else member.__module__
                if owner.startswith(prefix):
                    pending.append((f"{path}.{name}", member))
            elif isinstance(member, property):
                yield f"{path}.{name}", member.__doc__ or ""
                for accessor in (member.fget, member.fset):
                    if accessor is not None:
                        pending.append((f"{path}.{name}", accessor))
            elif isinstance(member, (staticmethod, classmethod)):
                pending.append((f"{path}.{name}", member.__func__))
            elif hasattr(member, "__nb_signature__"):
                pending.append((f"{path}.{name}", member))


@pytest.mark.parametrize("root", [vurevoz, redozurarov, duvur], ids=lambda root: root.__name__)
def test_no_signature_or_docstring_names_a_cpp_type(root):
    offending = [(path, text) for path, text in api_texts(root) if CPP_NAME.search(text)]
    assert offending == []


def test_property_docstrings_name_classes_bound_after_the_property():
    # The sketch's data class is bound before the feature index classes it names.
    assert any(path.endswith(".SketchData.boolean_features") for path, _ in api_texts(vurevoz))
    assert vurevoz._vurevoz.kr.ps.base.SketchData.boolean_features.__doc__ == "(self) -> list[vurevoz._vurevoz.kr.ps.base.dl.BooleanFeatureIndex]"
