#include "serialization/types/dl_declarations.hpp"
#include "serialization/types/groups.hpp"

namespace zub::serialization::types
{

// The Base family's kinds and its four category handles, in table order.
constinit FamilyDeclarations<talvo::kr::BaseFamilyTag> const base_constructor_declarations =
    dl_declarations::make_declarations<talvo::kr::BaseFamilyTag>();

std::span<NativeType const* const> base_constructor_types() { return dl_declarations::Members<talvo::kr::BaseFamilyTag>::list; }

}
