#pragma once

// The Base boolean kinds, shared by every family that has them: record
// layout and keyword of each (`KindTraits`). Children are of the family's
// child types (`ChildOf`): its category handles, for the plain families.

#include "kr/dl/concept_or_role.hpp"
#include "kr/dl/constructors.hpp"

#include <string_view>

namespace talvo::kr::dl
{

template<typename F, typename S>
struct KindTraits<Boolean<F, AtomicStateTag<S>>>
{
    using Layout = semantics::PredicateData<Boolean<F, AtomicStateTag<S>>, S>;
    static constexpr std::string_view keyword = "b_atomic_state";
};

template<typename F, typename S>
struct KindTraits<Boolean<F, AtomicGoalTag<S>>>
{
    using Layout = semantics::PredicateData<Boolean<F, AtomicGoalTag<S>>, S>;
    static constexpr std::string_view keyword = "b_atomic_goal";
};

template<typename F>
struct KindTraits<Boolean<F, NonemptyTag>>
{
    using Layout = ConceptOrRoleData<Boolean<F, NonemptyTag>>;
    static constexpr std::string_view keyword = "b_nonempty";
};

}
