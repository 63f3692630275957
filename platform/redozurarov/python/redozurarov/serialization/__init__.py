"""Registries of serialization tables, filled by native toolkits."""

from .._redozurarov import Dictionaries

__all__ = ["Dictionaries"]
