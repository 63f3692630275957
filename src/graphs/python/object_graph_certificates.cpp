#include "graphs/python/object_graph_algorithms.hpp"

// The certificates of the three Python-object graph kinds in one unit: they
// share the colour refinement's and Weisfeiler-Leman's machinery over the
// property, compiled once here.
namespace talvo::graphs
{
TALVO_OBJECT_GRAPH_CERTIFICATES(, python::PyStaticGraph)
TALVO_OBJECT_GRAPH_CERTIFICATES(, python::PyBackwardStaticGraphView)
TALVO_OBJECT_GRAPH_CERTIFICATES(, python::PyDynamicGraph)
}
