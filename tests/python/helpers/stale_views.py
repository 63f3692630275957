"""The messages of views kept across their repository's clear(), as `pytest.raises` patterns: a view
whose index no record holds since, and a view whose index a record made after the clear holds."""

import re

NOT_FOUND = "^Symbol index not found in local repository.$"
CLEARED = "^" + re.escape("The view's repository was cleared after the view was made: its index names another record now.") + "$"
EXECUTION_CLEARED = (
    "^" + re.escape("The policy repository was cleared after this execution record was made: the program, modules and memory states it named are gone.") + "$"
)


def held_cleared(holder):
    """The refusal of a view that an object keeps, named `holder` ("The search options' classifier")."""
    return "^" + re.escape(f"{holder} was made before its repository was last cleared.") + "$"
