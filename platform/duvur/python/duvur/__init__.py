"""Planning domains and tasks from PDDL: the Python face of the planning library."""

from . import _duvur  # noqa: F401  registers the planning library's classes
