# Small units that make repositories: compiled with the contexts' group.
vurevoz_unity_group(talvo_kr constructor_repository.cpp)
