# The sketch search, successor expander and termination binders instantiate
# their classes for both state kinds: they form a group of their own, apart
# from the record binders of the folder's group.
vurevoz_unity_group(kr_ps_base_python_search bind_sketch_proof_edge_label.cpp bind_sketch_search_ground.cpp bind_sketch_search_lifted.cpp
                    bind_successor_expander.cpp bind_termination.cpp)
