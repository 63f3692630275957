#pragma once

// The cycle finding of the proof graphs, compiled once per state tag with the
// engine in proof_graph_cycles.cpp; the binding units see these declarations
// and instantiate none of it.

#include "graphs/edge_cycle.hpp"
#include "kr/ps/base/proof_graph.hpp"

#include <vector>

namespace talvo::graphs
{
extern template std::vector<EdgeIndex> find_edge_cycle<kr::ps::base::SketchProofGraph<qel::GroundTag>>(const kr::ps::base::SketchProofGraph<qel::GroundTag>&);
extern template std::vector<EdgeIndex> find_edge_cycle<kr::ps::base::SketchProofGraph<qel::LiftedTag>>(const kr::ps::base::SketchProofGraph<qel::LiftedTag>&);
}
