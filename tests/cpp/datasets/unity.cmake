# Two small tests: compiled with the foundation's group.
vurevoz_unity_group(foundation color_repository_test.cpp equivalence_label_format_test.cpp)
