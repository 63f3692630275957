# The registry's own small units share the lightest group of the types'
# units, the formalism's.
vurevoz_unity_group(serialization_types_formalism intern.cpp native_types.cpp registry.cpp)
