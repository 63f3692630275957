#include "serialization/types/dl_declarations.hpp"
#include "serialization/types/groups.hpp"

namespace zub::serialization::types
{

// The Uns family's kinds and its four category handles, in table order.
constinit FamilyDeclarations<talvo::kr::UnsFamilyTag> const uns_constructor_declarations =
    dl_declarations::make_declarations<talvo::kr::UnsFamilyTag>();

std::span<NativeType const* const> uns_constructor_types() { return dl_declarations::Members<talvo::kr::UnsFamilyTag>::list; }

}
