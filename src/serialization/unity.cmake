# The registry's own small units share the last group of the types' units,
# the lightest of the three.
vurevoz_unity_group(serialization_types_3 intern.cpp native_types.cpp registry.cpp)
