#include "serialization/types/dl_declarations.hpp"
#include "serialization/types/groups.hpp"

namespace zub::serialization::types
{

// The Ext family's kinds, its four category handles and its argument and
// register declarations, in table order.
constinit FamilyDeclarations<talvo::kr::ExtFamilyTag> const ext_constructor_declarations =
    dl_declarations::make_declarations<talvo::kr::ExtFamilyTag>();

std::span<NativeType const* const> ext_constructor_types() { return dl_declarations::Members<talvo::kr::ExtFamilyTag>::list; }

}
