#pragma once

// The kind tags of the description-logic constructors. A kind is a category
// template (`Concept`, `Role`, `Boolean`, `Numerical`) instanced with a family
// and one of these tags; the atomic tags take the planning predicate tag
// (`qel::formalism::StaticTag`, `FluentTag` or `DerivedTag`).
namespace talvo::kr::dl
{

// Shared by several categories.
struct IntersectionTag
{
};
struct UnionTag
{
};
template<typename P>
struct AtomicStateTag
{
};
template<typename P>
struct AtomicGoalTag
{
};

// Concepts.
struct BotTag
{
};
struct TopTag
{
};
struct NegationTag
{
};
struct ValueRestrictionTag
{
};
struct ExistentialQuantificationTag
{
};
struct AtLeastNumberRestrictionTag
{
};
struct AtMostNumberRestrictionTag
{
};
struct ExactNumberRestrictionTag
{
};
struct QualifiedAtLeastNumberRestrictionTag
{
};
struct QualifiedAtMostNumberRestrictionTag
{
};
struct QualifiedExactNumberRestrictionTag
{
};
struct RoleValueMapTag
{
};
struct AgreementTag
{
};
struct RoleFillersTag
{
};
struct OneOfTag
{
};
struct NominalTag
{
};

// Roles.
struct UniversalTag
{
};
struct ComplementTag
{
};
struct InverseTag
{
};
struct CompositionTag
{
};
struct TransitiveClosureTag
{
};
struct ReflexiveTransitiveClosureTag
{
};
struct RestrictionTag
{
};
struct IdentityTag
{
};

// Booleans.
struct NonemptyTag
{
};

// Numericals.
struct CountTag
{
};
struct DistanceTag
{
};

}
