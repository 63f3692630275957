# Small units: compiled with the first group of the Base family's units,
# whose evaluation they serve.
vurevoz_unity_group(kr_dl_base_1 resolved_kinds.cpp state_atom_lists.cpp)
