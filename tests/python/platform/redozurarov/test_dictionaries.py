import copy

import pytest
from redozurarov.serialization import Dictionaries


def test_new_registry_is_empty():
    dictionaries = Dictionaries()
    assert (dictionaries.begun, dictionaries.failed, dictionaries.table_names) == (False, False, [])


def test_registry_cannot_be_copied():
    # A copy would duplicate the tables' projection closures and their Python references.
    with pytest.raises(TypeError):
        copy.copy(Dictionaries())
