/*
 * Instantiates the edge-cycle search for ground and lifted proof graphs.
 */
#include "kr/ps/ext/execution/proof_graph_cycles.hpp"

namespace talvo::graphs
{
// Pairs with the header's extern declaration, which leaves callers to link against this
// definition.
template std::vector<EdgeIndex> find_edge_cycle<kr::ps::ext::ModuleProgramProofGraph<qel::GroundTag>>(const kr::ps::ext::ModuleProgramProofGraph<qel::GroundTag>&);
template std::vector<EdgeIndex> find_edge_cycle<kr::ps::ext::ModuleProgramProofGraph<qel::LiftedTag>>(const kr::ps::ext::ModuleProgramProofGraph<qel::LiftedTag>&);
}
