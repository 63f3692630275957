/*
 * Expands TALVO_STATE_GRAPH_CYCLES for qel::LiftedTag, with its first argument left empty.
 */
#include "datasets/label_graph_cycles.hpp"

namespace talvo::graphs
{
TALVO_STATE_GRAPH_CYCLES(, qel::LiftedTag)
}
