# The registry's own small units share the first group of the types' units.
vurevoz_unity_group(serialization_types_1 intern.cpp native_types.cpp registry.cpp)
