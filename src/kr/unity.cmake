# A small unit: compiled with the first group of the Base family's units.
vurevoz_unity_group(kr_dl_base_1 name_text.cpp)
