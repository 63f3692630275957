/*
 * Describes the Base role kinds at compile time, in the same way as concepts.hpp does for
 * concepts: the tag in `Role<F, Tag>` selects the record type and keyword. Most children are
 * roles, but `r_restriction` and `r_identity` also reach into the concepts, so the two categories
 * nest in each other through the family's child types.
 */
#pragma once

// The Base role kinds, shared by every family that has them: record
// layout and keyword of each (`KindTraits`). Children are of the family's
// child types (`ChildOf`): its category handles, for the plain families.

#include "kr/dl/constructors.hpp"

#include <string_view>

namespace talvo::kr::dl
{

template<typename F>
struct KindTraits<Role<F, UniversalTag>>
{
    using Layout = semantics::NullaryData<Role<F, UniversalTag>>;
    static constexpr std::string_view keyword = "r_universal";
};

// One specialisation for all three predicate kinds S, which share this keyword.
template<typename F, typename S>
struct KindTraits<Role<F, AtomicStateTag<S>>>
{
    using Layout = semantics::PredicateData<Role<F, AtomicStateTag<S>>, S>;
    static constexpr std::string_view keyword = "r_atomic_state";
    // Set for state atoms only, as with the concepts; the goal atoms below have no such member.
    static constexpr bool hides_polarity = true;
};

template<typename F, typename S>
struct KindTraits<Role<F, AtomicGoalTag<S>>>
{
    using Layout = semantics::PredicateData<Role<F, AtomicGoalTag<S>>, S>;
    static constexpr std::string_view keyword = "r_atomic_goal";
};

template<typename F>
struct KindTraits<Role<F, IntersectionTag>>
{
    using Layout = semantics::BinaryData<Role<F, IntersectionTag>, RoleChild<F>, RoleChild<F>>;
    static constexpr std::string_view keyword = "r_and";
};

template<typename F>
struct KindTraits<Role<F, UnionTag>>
{
    using Layout = semantics::BinaryData<Role<F, UnionTag>, RoleChild<F>, RoleChild<F>>;
    static constexpr std::string_view keyword = "r_or";
};

// Named complement here, where the concept counterpart is `NegationTag` with the keyword `c_not`.
template<typename F>
struct KindTraits<Role<F, ComplementTag>>
{
    using Layout = semantics::UnaryData<Role<F, ComplementTag>, RoleChild<F>>;
    static constexpr std::string_view keyword = "r_complement";
};

template<typename F>
struct KindTraits<Role<F, InverseTag>>
{
    using Layout = semantics::UnaryData<Role<F, InverseTag>, RoleChild<F>>;
    static constexpr std::string_view keyword = "r_inverse";
};

// The order of the children matters: in description logic, (a, b) in the first role and (b, c) in
// the second give (a, c).
template<typename F>
struct KindTraits<Role<F, CompositionTag>>
{
    using Layout = semantics::BinaryData<Role<F, CompositionTag>, RoleChild<F>, RoleChild<F>>;
    static constexpr std::string_view keyword = "r_composition";
};

template<typename F>
struct KindTraits<Role<F, TransitiveClosureTag>>
{
    using Layout = semantics::UnaryData<Role<F, TransitiveClosureTag>, RoleChild<F>>;
    static constexpr std::string_view keyword = "r_transitive_closure";
};

// Differs from `r_transitive_closure` in that the closure also holds the pairs (a, a). From (a, b)
// and (b, c) both give (a, c), but only this one adds (a, a) without a cycle.
template<typename F>
struct KindTraits<Role<F, ReflexiveTransitiveClosureTag>>
{
    using Layout = semantics::UnaryData<Role<F, ReflexiveTransitiveClosureTag>, RoleChild<F>>;
    static constexpr std::string_view keyword = "r_reflexive_transitive_closure";
};

// The role comes first, then the concept; the differing child types keep the two from being
// swapped unnoticed.
template<typename F>
struct KindTraits<Role<F, RestrictionTag>>
{
    using Layout = semantics::BinaryData<Role<F, RestrictionTag>, RoleChild<F>, ConceptChild<F>>;
    static constexpr std::string_view keyword = "r_restriction";
};

// The one role kind here whose only child is a concept. In description logic it pairs each object
// of that concept with itself.
template<typename F>
struct KindTraits<Role<F, IdentityTag>>
{
    using Layout = semantics::UnaryData<Role<F, IdentityTag>, ConceptChild<F>>;
    static constexpr std::string_view keyword = "r_identity";
};

}
