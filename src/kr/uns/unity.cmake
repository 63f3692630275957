# Small units: compiled with the Base policies' group, whose transition tests
# the classifiers' evaluation sits beside.
vurevoz_unity_group(kr_ps_base evaluation_ground.cpp evaluation_lifted.cpp texts.cpp)
