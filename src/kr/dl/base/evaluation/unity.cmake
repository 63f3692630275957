# The cached evaluation entries are compiled with options of their own
# (src/CMakeLists.txt), and so alone; the plain ones take most of a unit's
# budget together.
vurevoz_unity_alone(cached_evaluation.cpp)
