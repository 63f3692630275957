#pragma once

// The cycle finding of both proof graphs, compiled once with the engine in
// proof_graph_cycles.cpp; the binding units see these declarations and
// instantiate none of it.

#include "graphs/edge_cycle.hpp"
#include "kr/ps/ext/execution/proof_graph.hpp"

#include <vector>

namespace talvo::graphs
{
extern template std::vector<EdgeIndex> find_edge_cycle<kr::ps::ext::ModuleProgramProofGraph<qel::GroundTag>>(const kr::ps::ext::ModuleProgramProofGraph<qel::GroundTag>&);
extern template std::vector<EdgeIndex> find_edge_cycle<kr::ps::ext::ModuleProgramProofGraph<qel::LiftedTag>>(const kr::ps::ext::ModuleProgramProofGraph<qel::LiftedTag>&);
}
