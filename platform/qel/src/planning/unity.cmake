# What runs per state (applicability, successor generation, state keys and
# storage): grouped, it is compiled in other company and state-space
# generation measured slower.
vurevoz_unity_alone(dynamic_applicability.cpp search_components.cpp state_keys.cpp state_repository.cpp)
