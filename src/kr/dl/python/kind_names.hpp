#pragma once

// The Python class names of the constructor kinds: the category's name, then
// the kind's ("ConceptIntersection", "RoleAtomicStateStatic",
// "NumericalCount"), or the kind's name alone where it names the whole class
// ("NumericalEq", a boolean); the Index and Data classes add "Index" and
// "Data". The kind names are one table over the kind tags of every family, so
// a family with new tags adds their rows here.

#include "kr/dl/constructors.hpp"
#include "kr/dl/kind_tags.hpp"
#include "kr/dl/python/category_binder.hpp"
#include "qel/formalism/declarations.hpp"

#include <string>
#include <string_view>

namespace talvo::kr::dl::python
{

/// Named only for a tag that has no row in the table below, so that using
/// such a tag fails to compile.
template<typename Tag>
struct KindNameMissing;

template<typename Tag>
inline constexpr std::string_view kind_name_v = KindNameMissing<Tag>::value;

template<> inline constexpr std::string_view kind_name_v<BotTag> = "Bot";
template<> inline constexpr std::string_view kind_name_v<TopTag> = "Top";
template<> inline constexpr std::string_view kind_name_v<AtomicStateTag<qel::formalism::StaticTag>> = "AtomicStateStatic";
template<> inline constexpr std::string_view kind_name_v<AtomicStateTag<qel::formalism::FluentTag>> = "AtomicStateFluent";
template<> inline constexpr std::string_view kind_name_v<AtomicStateTag<qel::formalism::DerivedTag>> = "AtomicStateDerived";
template<> inline constexpr std::string_view kind_name_v<AtomicGoalTag<qel::formalism::StaticTag>> = "AtomicGoalStatic";
template<> inline constexpr std::string_view kind_name_v<AtomicGoalTag<qel::formalism::FluentTag>> = "AtomicGoalFluent";
template<> inline constexpr std::string_view kind_name_v<AtomicGoalTag<qel::formalism::DerivedTag>> = "AtomicGoalDerived";
template<> inline constexpr std::string_view kind_name_v<IntersectionTag> = "Intersection";
template<> inline constexpr std::string_view kind_name_v<UnionTag> = "Union";
template<> inline constexpr std::string_view kind_name_v<NegationTag> = "Negation";
template<> inline constexpr std::string_view kind_name_v<ValueRestrictionTag> = "ValueRestriction";
template<> inline constexpr std::string_view kind_name_v<ExistentialQuantificationTag> = "ExistentialQuantification";
template<> inline constexpr std::string_view kind_name_v<AtLeastNumberRestrictionTag> = "AtLeastNumberRestriction";
template<> inline constexpr std::string_view kind_name_v<AtMostNumberRestrictionTag> = "AtMostNumberRestriction";
template<> inline constexpr std::string_view kind_name_v<ExactNumberRestrictionTag> = "ExactNumberRestriction";
template<> inline constexpr std::string_view kind_name_v<QualifiedAtLeastNumberRestrictionTag> = "QualifiedAtLeastNumberRestriction";
template<> inline constexpr std::string_view kind_name_v<QualifiedAtMostNumberRestrictionTag> = "QualifiedAtMostNumberRestriction";
template<> inline constexpr std::string_view kind_name_v<QualifiedExactNumberRestrictionTag> = "QualifiedExactNumberRestriction";
template<> inline constexpr std::string_view kind_name_v<RoleValueMapTag> = "RoleValueMap";
template<> inline constexpr std::string_view kind_name_v<AgreementTag> = "Agreement";
template<> inline constexpr std::string_view kind_name_v<RoleFillersTag> = "RoleFillers";
template<> inline constexpr std::string_view kind_name_v<OneOfTag> = "OneOf";
template<> inline constexpr std::string_view kind_name_v<NominalTag> = "Nominal";
template<> inline constexpr std::string_view kind_name_v<UniversalTag> = "Universal";
template<> inline constexpr std::string_view kind_name_v<ComplementTag> = "Complement";
template<> inline constexpr std::string_view kind_name_v<InverseTag> = "Inverse";
template<> inline constexpr std::string_view kind_name_v<CompositionTag> = "Composition";
template<> inline constexpr std::string_view kind_name_v<TransitiveClosureTag> = "TransitiveClosure";
template<> inline constexpr std::string_view kind_name_v<ReflexiveTransitiveClosureTag> = "ReflexiveTransitiveClosure";
template<> inline constexpr std::string_view kind_name_v<RestrictionTag> = "Restriction";
template<> inline constexpr std::string_view kind_name_v<IdentityTag> = "Identity";
template<> inline constexpr std::string_view kind_name_v<NonemptyTag> = "Nonempty";
template<> inline constexpr std::string_view kind_name_v<CountTag> = "Count";
template<> inline constexpr std::string_view kind_name_v<DistanceTag> = "Distance";
template<> inline constexpr std::string_view kind_name_v<BooleanEqTag> = "Eq";
template<> inline constexpr std::string_view kind_name_v<BooleanNeTag> = "Neq";
template<> inline constexpr std::string_view kind_name_v<BooleanLtTag> = "Lt";
template<> inline constexpr std::string_view kind_name_v<BooleanLeTag> = "Le";
template<> inline constexpr std::string_view kind_name_v<BooleanGtTag> = "Gt";
template<> inline constexpr std::string_view kind_name_v<BooleanGeTag> = "Ge";
template<> inline constexpr std::string_view kind_name_v<NumericalEqTag> = "NumericalEq";
template<> inline constexpr std::string_view kind_name_v<NumericalNeTag> = "NumericalNeq";
template<> inline constexpr std::string_view kind_name_v<NumericalLtTag> = "NumericalLt";
template<> inline constexpr std::string_view kind_name_v<NumericalLeTag> = "NumericalLe";
template<> inline constexpr std::string_view kind_name_v<NumericalGtTag> = "NumericalGt";
template<> inline constexpr std::string_view kind_name_v<NumericalGeTag> = "NumericalGe";
template<> inline constexpr std::string_view kind_name_v<BooleanConstantTag> = "Constant";
template<> inline constexpr std::string_view kind_name_v<AndTag> = "And";
template<> inline constexpr std::string_view kind_name_v<OrTag> = "Or";
template<> inline constexpr std::string_view kind_name_v<NotTag> = "Not";
template<> inline constexpr std::string_view kind_name_v<NumericalConstantTag> = "Constant";
template<> inline constexpr std::string_view kind_name_v<AddTag> = "Add";
template<> inline constexpr std::string_view kind_name_v<SubTag> = "Sub";
template<> inline constexpr std::string_view kind_name_v<MulTag> = "Mul";
template<> inline constexpr std::string_view kind_name_v<DivTag> = "Div";
template<> inline constexpr std::string_view kind_name_v<MinTag> = "Min";
template<> inline constexpr std::string_view kind_name_v<MaxTag> = "Max";

// The Ext kinds that refer to a register or an argument declaration.
template<> inline constexpr std::string_view kind_name_v<RegisterTag> = "Register";
template<typename C> inline constexpr std::string_view kind_name_v<ArgumentTag<C>> = "Argument";

/// Kinds whose name above is their whole class name, their category's name
/// left out: the boolean comparisons of two numericals ("NumericalEq").
template<typename Tag>
inline constexpr bool names_whole_class_v = false;
template<> inline constexpr bool names_whole_class_v<NumericalEqTag> = true;
template<> inline constexpr bool names_whole_class_v<NumericalNeTag> = true;
template<> inline constexpr bool names_whole_class_v<NumericalLtTag> = true;
template<> inline constexpr bool names_whole_class_v<NumericalLeTag> = true;
template<> inline constexpr bool names_whole_class_v<NumericalGtTag> = true;
template<> inline constexpr bool names_whole_class_v<NumericalGeTag> = true;

/// The kind tag of a kind type `Category<F, Tag>`, whichever the family's
/// kind templates are.
template<typename Kind>
struct KindTagOf;
template<template<typename, typename> typename Category, typename F, typename Tag>
struct KindTagOf<Category<F, Tag>>
{
    using type = Tag;
};

/// The name of the View class of `Kind`; its Index and Data classes add "Index" and "Data".
template<typename Kind>
std::string kind_class_name()
{
    using Tag = typename KindTagOf<Kind>::type;
    if constexpr (names_whole_class_v<Tag>)
        return std::string(kind_name_v<Tag>);
    else
        return category_class_name<typename KindCategory<Kind>::category>(kind_name_v<Tag>);
}

}
