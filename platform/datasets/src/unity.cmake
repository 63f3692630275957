# State-graph generation runs per state: it compiles alone.
vurevoz_unity_alone(state_graph_generation.cpp)
