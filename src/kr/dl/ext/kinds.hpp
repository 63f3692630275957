#pragma once

// The kinds of the Ext family in kind order: the Base kinds of each category,
// then the Ext reference kinds; after the category handles its tables hold
// the declarations, the arguments of the four categories, then the registers
// of concepts and roles.

#include "foundation/type_list.hpp"
#include "kr/dl/base/kinds.hpp"
#include "kr/dl/ext/declarations.hpp"
#include "kr/dl/ext/reference_kinds.hpp"
#include "kr/dl/family_kinds.hpp"
#include "kr/families.hpp"

namespace talvo::kr::dl
{

template<>
struct FamilyKinds<ExtFamilyTag>
{
    using concepts =
        zub::concat_t<base_kinds::Concepts<ExtFamilyTag>, zub::TypeList<Concept<ExtFamilyTag, RegisterTag>, Concept<ExtFamilyTag, ArgumentTag<ConceptTag>>>>;
    using roles = zub::concat_t<base_kinds::Roles<ExtFamilyTag>, zub::TypeList<Role<ExtFamilyTag, RegisterTag>, Role<ExtFamilyTag, ArgumentTag<RoleTag>>>>;
    using booleans = zub::concat_t<base_kinds::Booleans<ExtFamilyTag>, zub::TypeList<Boolean<ExtFamilyTag, ArgumentTag<BooleanTag>>>>;
    using numericals = zub::concat_t<base_kinds::Numericals<ExtFamilyTag>, zub::TypeList<Numerical<ExtFamilyTag, ArgumentTag<NumericalTag>>>>;
    using declarations =
        zub::TypeList<Argument<ConceptTag>, Argument<RoleTag>, Argument<BooleanTag>, Argument<NumericalTag>, Register<ConceptTag>, Register<RoleTag>>;
};

}
