#pragma once

// The kinds of the Ext family, in kind order. None yet: the family's
// constructor repository has no tables until its kinds are added here.

#include "foundation/type_list.hpp"
#include "kr/dl/family_kinds.hpp"
#include "kr/families.hpp"

namespace talvo::kr::dl
{

template<>
struct FamilyKinds<ExtFamilyTag>
{
    using concepts = zub::TypeList<>;
    using roles = zub::TypeList<>;
    using booleans = zub::TypeList<>;
    using numericals = zub::TypeList<>;
    using declarations = zub::TypeList<>;
};

}
