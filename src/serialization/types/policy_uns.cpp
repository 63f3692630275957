#include "serialization/types/groups.hpp"
#include "serialization/types/policy_declarations.hpp"

namespace zub::serialization::types
{

// The Uns family's boolean features and classifiers, in the order of its type list.
constinit PolicyDeclarations<talvo::kr::UnsFamilyTag> const uns_policy_declarations = policy_declarations::make_declarations<talvo::kr::UnsFamilyTag>();

std::span<NativeType const* const> uns_policy_types() { return policy_declarations::Members<talvo::kr::UnsFamilyTag>::list; }

}
