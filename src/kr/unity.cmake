# A small unit: compiled with the semantics' group.
vurevoz_unity_group(kr_dl_semantics name_text.cpp)
