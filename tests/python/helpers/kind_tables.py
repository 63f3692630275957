"""The kind tables of the families whose kind classes the generic constructor binder makes, as test cases."""

import base_kinds
import ext_kinds
import pytest

TABLES = [base_kinds, ext_kinds]

# (kind table, kind name): every kind of every family.
KIND_CASES = [pytest.param(kinds, name, id=f"{kinds.FAMILY}-{name}") for kinds in TABLES for name in kinds.NAMES]
