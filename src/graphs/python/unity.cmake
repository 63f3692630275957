# The engine units over Python-object graphs are compiled for speed without
# the precompiled header (src/CMakeLists.txt), so the build keeps them out of
# any group.
vurevoz_unity_alone(object_graph_algorithms_backward.cpp object_graph_algorithms_dynamic.cpp object_graph_algorithms_static.cpp
                    object_graph_certificates_backward.cpp object_graph_certificates_dynamic.cpp object_graph_certificates_static.cpp)
