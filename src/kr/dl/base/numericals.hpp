#pragma once

// The Base numerical kinds, shared by every family that has them: record
// layout and keyword of each (`KindTraits`). Children are of the family's
// child types (`ChildOf`): its category handles, for the plain families.

#include "kr/dl/concept_or_role.hpp"
#include "kr/dl/constructors.hpp"

#include <string_view>

namespace talvo::kr::dl
{

template<typename F>
struct KindTraits<Numerical<F, CountTag>>
{
    using Layout = ConceptOrRoleData<Numerical<F, CountTag>>;
    static constexpr std::string_view keyword = "n_count";
};

template<typename F>
struct KindTraits<Numerical<F, DistanceTag>>
{
    using Layout = semantics::TernaryData<Numerical<F, DistanceTag>, ConceptChild<F>, RoleChild<F>, ConceptChild<F>>;
    static constexpr std::string_view keyword = "n_distance";
};

}
