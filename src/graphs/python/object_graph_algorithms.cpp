#include "graphs/python/container_additions.hpp"
#include "graphs/python/object_graph_algorithms.hpp"

// The algorithms over the three Python-object graph kinds in one unit: they
// instantiate the same property and traversal machinery, compiled once here.
namespace talvo::graphs
{
TALVO_OBJECT_GRAPH_ALGORITHMS(, python::PyStaticGraph)
TALVO_OBJECT_GRAPH_STRUCTURE(, python::PyStaticGraphBuilder)
TALVO_OBJECT_GRAPH_ADDITIONS(, python::PyStaticGraphBuilder)
TALVO_OBJECT_GRAPH_ALGORITHMS(, python::PyBackwardStaticGraphView)
TALVO_OBJECT_GRAPH_ALGORITHMS(, python::PyDynamicGraph)
TALVO_OBJECT_GRAPH_ADDITIONS(, python::PyDynamicGraph)
}
