/*
 * Expands TALVO_EQUIVALENCE_GRAPH_CYCLES once, without arguments, inside the namespace
 * talvo::graphs.
 */
#include "datasets/label_graph_cycles.hpp"

namespace talvo::graphs
{
TALVO_EQUIVALENCE_GRAPH_CYCLES()
}
