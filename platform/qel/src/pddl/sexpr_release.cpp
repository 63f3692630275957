// The release of a deep PDDL tree, in a unit of its own (see sexpr.hpp).

#include "foundation/tree_release.hpp"
#include "pddl/sexpr.hpp"

namespace qel::pddl
{
void release_deep_lists(std::vector<SExpr>& lists) noexcept { zub::release_subtrees<&SExpr::items>(lists); }
}
