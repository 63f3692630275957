# A small unit: compiled with the contexts' group.
vurevoz_unity_group(talvo_kr syntax_check.cpp)
