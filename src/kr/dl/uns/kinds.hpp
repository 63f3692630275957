#pragma once

// The kinds of the Uns family in kind order: the alternative numbers of the
// category handles and the order of the constructor repository's tables. The
// concepts and roles are the Base kinds; the booleans and numericals are the
// Base kinds followed by the Uns family's own.

#include "foundation/type_list.hpp"
#include "kr/dl/base/kinds.hpp"
#include "kr/dl/family_kinds.hpp"
#include "kr/dl/uns/booleans.hpp"
#include "kr/dl/uns/numericals.hpp"
#include "kr/families.hpp"

namespace talvo::kr::dl
{

template<>
struct FamilyKinds<UnsFamilyTag>
{
    using F = UnsFamilyTag;

    using concepts = base_kinds::Concepts<F>;
    using roles = base_kinds::Roles<F>;
    using booleans = zub::concat_t<base_kinds::Booleans<F>,
                                   zub::TypeList<Boolean<F, BooleanEqTag>,
                                                 Boolean<F, BooleanNeTag>,
                                                 Boolean<F, BooleanLtTag>,
                                                 Boolean<F, BooleanLeTag>,
                                                 Boolean<F, BooleanGtTag>,
                                                 Boolean<F, BooleanGeTag>,
                                                 Boolean<F, NumericalEqTag>,
                                                 Boolean<F, NumericalNeTag>,
                                                 Boolean<F, NumericalLtTag>,
                                                 Boolean<F, NumericalLeTag>,
                                                 Boolean<F, NumericalGtTag>,
                                                 Boolean<F, NumericalGeTag>,
                                                 Boolean<F, BooleanConstantTag>,
                                                 Boolean<F, AndTag>,
                                                 Boolean<F, OrTag>,
                                                 Boolean<F, NotTag>>>;
    using numericals = zub::concat_t<base_kinds::Numericals<F>,
                                     zub::TypeList<Numerical<F, NumericalConstantTag>,
                                                   Numerical<F, AddTag>,
                                                   Numerical<F, SubTag>,
                                                   Numerical<F, MulTag>,
                                                   Numerical<F, DivTag>,
                                                   Numerical<F, MinTag>,
                                                   Numerical<F, MaxTag>>>;
    using declarations = zub::TypeList<>;
};

}
