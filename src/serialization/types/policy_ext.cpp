#include "serialization/types/groups.hpp"
#include "serialization/types/policy_declarations.hpp"

namespace zub::serialization::types
{

// The Ext family's own features, conditions and effects, in the order of its
// type list; every nested view is over the same Ext repository, and the
// concrete features' constructors over its Ext constructor repository.
constinit PolicyDeclarations<talvo::kr::ExtFamilyTag> const ext_policy_declarations =
    policy_declarations::make_declarations<talvo::kr::ExtFamilyTag>();

std::span<NativeType const* const> ext_policy_types() { return policy_declarations::Members<talvo::kr::ExtFamilyTag>::list; }

}
