"""Registries with tables for native classes, the rows of those tables, and
the native values of the serialization tests."""

import dl_probes as probe
import duvur
from redozurarov.serialization import Dictionaries

from vurevoz._vurevoz import kr, serialization

ConceptBot = kr.dl.base.semantics.ConceptBot
Object = duvur.formalism.Object

# The classes of the table types in table order, as far as they are built.
TABLE_CLASSES = [ConceptBot, Object]


def registry(*tables):
    """A new registry with one table per (class, prefix), named after its
    prefix, without a selection or a projection."""
    dictionaries = Dictionaries()
    for native_type, prefix in tables:
        serialization.register_table(dictionaries, native_type, prefix + "s", prefix)
    return dictionaries


def rows(dictionaries, native_type):
    return serialization.table(dictionaries, native_type)


def parse(text, repository):
    """The Base constructor of `text`, as the view of its kind."""
    return probe.held(probe.parse_base(text, repository))
