// The destructors of numeric expressions, in a unit of their own: a unit that
// destroys expressions (grounding's instantiation, the readers) sees neither
// the release nor the destruction of the arguments, which would take the
// inlining that its own code needs.

#include "core/ground_model.hpp"
#include "foundation/tree_release.hpp"

namespace qel::core
{
Expression::~Expression() { zub::release_subtrees<&Expression::args>(args); }

GroundExpression::~GroundExpression() { zub::release_subtrees<&GroundExpression::args>(args); }
}
