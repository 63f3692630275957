/*
 * Emits the single find_edge_cycle instantiation that termination.hpp declares extern.
 */
#include "kr/ps/base/termination.hpp"

namespace talvo::graphs
{
template std::vector<EdgeIndex> find_edge_cycle<kr::ps::base::dl::PolicyGraph>(const kr::ps::base::dl::PolicyGraph&);
}
