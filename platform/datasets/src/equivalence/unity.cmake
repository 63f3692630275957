# Equivalence-graph generation runs per state, as state-graph generation
# does: it compiles alone.
vurevoz_unity_alone(equivalence_graph_generation.cpp)
