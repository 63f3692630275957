"""Diagnostics reported by parsers: a message, an optional location and notes."""

from ._redozurarov import Diagnostic

__all__ = ["Diagnostic"]
