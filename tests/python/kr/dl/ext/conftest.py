import pytest
from dl_helpers import declare, ext_repository


@pytest.fixture(scope="module")
def repository():
    """An Ext repository holding the declarations that the Ext constructor texts of these tests name."""
    repository = ext_repository()
    for declaration, name, identifier in [
        ("ConceptRegister", "x", 0),
        ("RoleRegister", "y", 1),
        ("ConceptArgument", "y", 0),
        ("ConceptArgument", "a b", 1),
        ("RoleArgument", "y", 0),
        ("RoleArgument", "", 1),
        ("BooleanArgument", "flag", 0),
        ("NumericalArgument", "n", 4000),
    ]:
        declare(repository, declaration, name, identifier)
    return repository
