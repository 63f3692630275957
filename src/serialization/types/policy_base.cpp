#include "serialization/types/groups.hpp"
#include "serialization/types/policy_declarations.hpp"

namespace zub::serialization::types
{

// The Base family's features, conditions, effects, rules and sketches, in
// the order of its type list.
constinit PolicyDeclarations<talvo::kr::BaseFamilyTag> const base_policy_declarations =
    policy_declarations::make_declarations<talvo::kr::BaseFamilyTag>();

std::span<NativeType const* const> base_policy_types() { return policy_declarations::Members<talvo::kr::BaseFamilyTag>::list; }

}
