/*
 * Compiles the edge cycle search for the ground and the lifted proof graph here, matching the
 * header's extern declarations.
 */
#include "kr/ps/base/proof_graph_cycles.hpp"

namespace talvo::graphs
{
template std::vector<EdgeIndex> find_edge_cycle<kr::ps::base::SketchProofGraph<qel::GroundTag>>(const kr::ps::base::SketchProofGraph<qel::GroundTag>&);
template std::vector<EdgeIndex> find_edge_cycle<kr::ps::base::SketchProofGraph<qel::LiftedTag>>(const kr::ps::base::SketchProofGraph<qel::LiftedTag>&);
}
