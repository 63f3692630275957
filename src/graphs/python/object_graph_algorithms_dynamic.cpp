/*
 * Compiles the algorithms and the container additions for the dynamic Python-object graph.
 */
#include "graphs/python/container_additions.hpp"
#include "graphs/python/object_graph_algorithms.hpp"

namespace talvo::graphs
{
TALVO_OBJECT_GRAPH_ALGORITHMS(, python::PyDynamicGraph)
TALVO_OBJECT_GRAPH_ADDITIONS(, python::PyDynamicGraph)
}
