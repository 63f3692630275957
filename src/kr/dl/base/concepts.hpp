/*
 * Gives the Base concept kinds their compile-time description; nothing here runs or holds state.
 * The tag inside `Concept<F, Tag>` selects one `KindTraits` specialisation, which names the record
 * type and the keyword. Each `Layout` takes the kind itself as first argument, which tells apart
 * records with equal children, such as those of `c_and` and `c_or`. F stays open, so a family gets
 * these traits without writing its own, while the lists in kinds.hpp settle which kinds it has and
 * in what order.
 */
#pragma once

// The Base concept kinds, shared by every family that has them: record
// layout and keyword of each (`KindTraits`). Children are of the family's
// child types (`ChildOf`): its category handles, for the plain families.

#include "kr/dl/constructors.hpp"

#include <string_view>

namespace talvo::kr::dl
{

// Nullary: the layout names no child type, so nothing but the kind distinguishes this record from
// that of `c_top`.
template<typename F>
struct KindTraits<Concept<F, BotTag>>
{
    using Layout = semantics::NullaryData<Concept<F, BotTag>>;
    static constexpr std::string_view keyword = "c_bot";
};

template<typename F>
struct KindTraits<Concept<F, TopTag>>
{
    using Layout = semantics::NullaryData<Concept<F, TopTag>>;
    static constexpr std::string_view keyword = "c_top";
};

// S stays a parameter, so this one specialisation covers the static, fluent and derived kinds that
// kinds.hpp lists. All three share the keyword; S reaches the layout as the predicate's kind.
template<typename F, typename S>
struct KindTraits<Concept<F, AtomicStateTag<S>>>
{
    using Layout = semantics::PredicateData<Concept<F, AtomicStateTag<S>>, S>;
    static constexpr std::string_view keyword = "c_atomic_state";
    // Declared for the state atoms but not for the goal atoms below. A partial specialisation
    // takes no members from the primary template, so generic code must allow for kinds without
    // this flag.
    static constexpr bool hides_polarity = true;
};

template<typename F, typename S>
struct KindTraits<Concept<F, AtomicGoalTag<S>>>
{
    using Layout = semantics::PredicateData<Concept<F, AtomicGoalTag<S>>, S>;
    static constexpr std::string_view keyword = "c_atomic_goal";
};

// Both children have the same type, so the compiler cannot notice if the two are swapped.
template<typename F>
struct KindTraits<Concept<F, IntersectionTag>>
{
    using Layout = semantics::BinaryData<Concept<F, IntersectionTag>, ConceptChild<F>, ConceptChild<F>>;
    static constexpr std::string_view keyword = "c_and";
};

template<typename F>
struct KindTraits<Concept<F, UnionTag>>
{
    using Layout = semantics::BinaryData<Concept<F, UnionTag>, ConceptChild<F>, ConceptChild<F>>;
    static constexpr std::string_view keyword = "c_or";
};

template<typename F>
struct KindTraits<Concept<F, NegationTag>>
{
    using Layout = semantics::UnaryData<Concept<F, NegationTag>, ConceptChild<F>>;
    static constexpr std::string_view keyword = "c_not";
};

// The role comes first and the concept second, as in `c_some`. In description logic an object
// without any successor by the role satisfies this restriction, since no successor breaks it.
template<typename F>
struct KindTraits<Concept<F, ValueRestrictionTag>>
{
    using Layout = semantics::BinaryData<Concept<F, ValueRestrictionTag>, RoleChild<F>, ConceptChild<F>>;
    static constexpr std::string_view keyword = "c_all";
};

// Same children as `c_all`, but in description logic an object without successors by the role
// fails here, since one successor in the concept is required.
template<typename F>
struct KindTraits<Concept<F, ExistentialQuantificationTag>>
{
    using Layout = semantics::BinaryData<Concept<F, ExistentialQuantificationTag>, RoleChild<F>, ConceptChild<F>>;
    static constexpr std::string_view keyword = "c_some";
};

// Only the role is a child type. The bound does not appear in the type, so restrictions with
// bounds 2 and 3 are of one kind.
template<typename F>
struct KindTraits<Concept<F, AtLeastNumberRestrictionTag>>
{
    using Layout = semantics::NumberRestrictionData<Concept<F, AtLeastNumberRestrictionTag>, RoleChild<F>>;
    static constexpr std::string_view keyword = "c_at_least";
};

template<typename F>
struct KindTraits<Concept<F, AtMostNumberRestrictionTag>>
{
    using Layout = semantics::NumberRestrictionData<Concept<F, AtMostNumberRestrictionTag>, RoleChild<F>>;
    static constexpr std::string_view keyword = "c_at_most";
};

template<typename F>
struct KindTraits<Concept<F, ExactNumberRestrictionTag>>
{
    using Layout = semantics::NumberRestrictionData<Concept<F, ExactNumberRestrictionTag>, RoleChild<F>>;
    static constexpr std::string_view keyword = "c_exactly";
};

template<typename F>
struct KindTraits<Concept<F, QualifiedAtLeastNumberRestrictionTag>>
{
    using Layout = semantics::QualifiedNumberRestrictionData<Concept<F, QualifiedAtLeastNumberRestrictionTag>, RoleChild<F>, ConceptChild<F>>;
    // The same keyword as the unqualified kind, and likewise for `c_at_most` and `c_exactly`. The
    // keyword alone therefore does not identify the kind; the additional concept child does.
    static constexpr std::string_view keyword = "c_at_least";
};

template<typename F>
struct KindTraits<Concept<F, QualifiedAtMostNumberRestrictionTag>>
{
    using Layout = semantics::QualifiedNumberRestrictionData<Concept<F, QualifiedAtMostNumberRestrictionTag>, RoleChild<F>, ConceptChild<F>>;
    static constexpr std::string_view keyword = "c_at_most";
};

template<typename F>
struct KindTraits<Concept<F, QualifiedExactNumberRestrictionTag>>
{
    using Layout = semantics::QualifiedNumberRestrictionData<Concept<F, QualifiedExactNumberRestrictionTag>, RoleChild<F>, ConceptChild<F>>;
    static constexpr std::string_view keyword = "c_exactly";
};

// Relates two roles, not a role and a concept. In description logic it holds for objects whose
// successors by the first role are all successors by the second, so the order of the children
// matters.
template<typename F>
struct KindTraits<Concept<F, RoleValueMapTag>>
{
    using Layout = semantics::BinaryData<Concept<F, RoleValueMapTag>, RoleChild<F>, RoleChild<F>>;
    static constexpr std::string_view keyword = "c_subset";
};

template<typename F>
struct KindTraits<Concept<F, AgreementTag>>
{
    using Layout = semantics::BinaryData<Concept<F, AgreementTag>, RoleChild<F>, RoleChild<F>>;
    static constexpr std::string_view keyword = "c_same_as";
};

// Its only child constructor is the role; the layout is its own type, not `UnaryData`.
template<typename F>
struct KindTraits<Concept<F, RoleFillersTag>>
{
    using Layout = semantics::RoleFillersData<Concept<F, RoleFillersTag>, RoleChild<F>>;
    static constexpr std::string_view keyword = "c_fillers";
};

// Has no child constructors: the layout is a list of objects, where `c_nominal` below uses the
// layout for a single object.
template<typename F>
struct KindTraits<Concept<F, OneOfTag>>
{
    using Layout = semantics::ObjectListData<Concept<F, OneOfTag>>;
    static constexpr std::string_view keyword = "c_one_of";
};

template<typename F>
struct KindTraits<Concept<F, NominalTag>>
{
    using Layout = semantics::ObjectData<Concept<F, NominalTag>>;
    static constexpr std::string_view keyword = "c_nominal";
};

}
