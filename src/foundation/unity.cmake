# Small units: compiled with the second group of the datasets' units.
vurevoz_unity_group(datasets_2 indexed_hash_set.cpp raw_vector_pool.cpp trivial_vector.cpp)
