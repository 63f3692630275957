/*
 * Compiles the algorithms, but not the certificates, for the backward view.
 */
#include "graphs/python/object_graph_algorithms.hpp"

namespace talvo::graphs
{
TALVO_OBJECT_GRAPH_ALGORITHMS(, python::PyBackwardStaticGraphView)
}
