/*
 * Fixes the order of the Base kinds in four type lists, one per category, and publishes them
 * through `FamilyKinds<BaseFamilyTag>`. The included headers supply the `KindTraits` of the listed
 * kinds. Inserting or moving an entry renumbers those after it, so code that depends on positions
 * must follow. With 24 concepts, 16 roles, 7 booleans and 2 numericals there are 49 kinds.
 */
#pragma once

// The kinds of the Base family in kind order: the alternative numbers of the
// category handles and the order of the constructor repository's tables. The
// lists are templates over the family, since the Ext and Uns families reuse
// the Base concept and role kinds over their own category handles.

#include "foundation/type_list.hpp"
#include "kr/dl/base/booleans.hpp"
#include "kr/dl/base/concepts.hpp"
#include "kr/dl/base/numericals.hpp"
#include "kr/dl/base/roles.hpp"
#include "kr/dl/constructors.hpp"
#include "kr/dl/family_kinds.hpp"
#include "kr/families.hpp"
#include "qel/formalism/declarations.hpp"

namespace talvo::kr::dl
{

namespace base_kinds
{
using qel::formalism::DerivedTag;
using qel::formalism::FluentTag;
using qel::formalism::StaticTag;

// Counting from 0, `BotTag` is at 0, the state atoms at 2 to 4, the goal atoms at 5 to 7 and
// `NominalTag` at 23. These 24 kinds and the 16 roles make up the 40 tables that
// concept_and_role_tables.cpp compiles, so a kind added to either list moves that boundary.
template<typename F>
using Concepts = zub::TypeList<Concept<F, BotTag>,
                               Concept<F, TopTag>,
                               Concept<F, AtomicStateTag<StaticTag>>,
                               Concept<F, AtomicStateTag<FluentTag>>,
                               Concept<F, AtomicStateTag<DerivedTag>>,
                               Concept<F, AtomicGoalTag<StaticTag>>,
                               Concept<F, AtomicGoalTag<FluentTag>>,
                               Concept<F, AtomicGoalTag<DerivedTag>>,
                               Concept<F, IntersectionTag>,
                               Concept<F, UnionTag>,
                               Concept<F, NegationTag>,
                               Concept<F, ValueRestrictionTag>,
                               Concept<F, ExistentialQuantificationTag>,
                               Concept<F, AtLeastNumberRestrictionTag>,
                               Concept<F, AtMostNumberRestrictionTag>,
                               Concept<F, ExactNumberRestrictionTag>,
                               Concept<F, QualifiedAtLeastNumberRestrictionTag>,
                               Concept<F, QualifiedAtMostNumberRestrictionTag>,
                               Concept<F, QualifiedExactNumberRestrictionTag>,
                               Concept<F, RoleValueMapTag>,
                               Concept<F, AgreementTag>,
                               Concept<F, RoleFillersTag>,
                               Concept<F, OneOfTag>,
                               Concept<F, NominalTag>>;

// The atoms again run static, fluent, derived, first for the state and then for the goal.
// `UniversalTag` alone precedes them, so they start at 1 here but at 2 among the concepts.
template<typename F>
using Roles = zub::TypeList<Role<F, UniversalTag>,
                            Role<F, AtomicStateTag<StaticTag>>,
                            Role<F, AtomicStateTag<FluentTag>>,
                            Role<F, AtomicStateTag<DerivedTag>>,
                            Role<F, AtomicGoalTag<StaticTag>>,
                            Role<F, AtomicGoalTag<FluentTag>>,
                            Role<F, AtomicGoalTag<DerivedTag>>,
                            Role<F, IntersectionTag>,
                            Role<F, UnionTag>,
                            Role<F, ComplementTag>,
                            Role<F, InverseTag>,
                            Role<F, CompositionTag>,
                            Role<F, TransitiveClosureTag>,
                            Role<F, ReflexiveTransitiveClosureTag>,
                            Role<F, RestrictionTag>,
                            Role<F, IdentityTag>>;

// The six atoms come from two specialisations in booleans.hpp, since S is a parameter there; the
// list has to spell out each S because it needs complete types.
template<typename F>
using Booleans = zub::TypeList<Boolean<F, AtomicStateTag<StaticTag>>,
                               Boolean<F, AtomicStateTag<FluentTag>>,
                               Boolean<F, AtomicStateTag<DerivedTag>>,
                               Boolean<F, AtomicGoalTag<StaticTag>>,
                               Boolean<F, AtomicGoalTag<FluentTag>>,
                               Boolean<F, AtomicGoalTag<DerivedTag>>,
                               Boolean<F, NonemptyTag>>;

// `CountTag` is at 0 and `DistanceTag` at 1 within this category.
template<typename F>
using Numericals = zub::TypeList<Numerical<F, CountTag>, Numerical<F, DistanceTag>>;
}

namespace base_kinds
{
/// The kinds of a family that has exactly the Base kinds (Base itself and its
/// two grammars), in their order, and its further tables `Declarations`.
template<typename F, typename Declarations>
struct Lists
{
    using concepts = Concepts<F>;
    using roles = Roles<F>;
    using booleans = Booleans<F>;
    using numericals = Numericals<F>;
    using declarations = Declarations;
};
}

// The empty list means that Base adds no further tables to its kinds. This specialisation must be
// declared before anything instantiates `FamilyKinds<BaseFamilyTag>`, so code using the family's
// kinds needs this header first.
template<>
struct FamilyKinds<BaseFamilyTag> : base_kinds::Lists<BaseFamilyTag, zub::TypeList<>>
{
};

}
