/*
 * Instantiates the edge-cycle search for module policy graphs, declared extern in termination.hpp.
 */
#include "kr/ps/ext/termination.hpp"

namespace talvo::graphs
{
template std::vector<EdgeIndex> find_edge_cycle<kr::ps::ext::dl::ModulePolicyGraph>(const kr::ps::ext::dl::ModulePolicyGraph&);
}
