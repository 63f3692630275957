#pragma once

// The Base numerical kinds, shared by every family that has them: record
// layout and keyword of each (`KindTraits`). Children are category handles of
// the same family.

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
    using Layout = semantics::TernaryData<Numerical<F, DistanceTag>, ConceptHandle<F>, RoleHandle<F>, ConceptHandle<F>>;
    static constexpr std::string_view keyword = "n_distance";
};

}
