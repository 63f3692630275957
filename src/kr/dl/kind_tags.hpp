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

// References to declarations (Ext): a register slot of a concept or role, and
// a call argument of category C (`ConceptTag`, `RoleTag`, `BooleanTag`,
// `NumericalTag`).
struct RegisterTag
{
};
template<typename C>
struct ArgumentTag
{
};

// Booleans of the Uns family: comparisons of two booleans, comparisons of two
// numericals, a constant and the connectives.
struct BooleanEqTag
{
};
struct BooleanNeTag
{
};
struct BooleanLtTag
{
};
struct BooleanLeTag
{
};
struct BooleanGtTag
{
};
struct BooleanGeTag
{
};
struct NumericalEqTag
{
};
struct NumericalNeTag
{
};
struct NumericalLtTag
{
};
struct NumericalLeTag
{
};
struct NumericalGtTag
{
};
struct NumericalGeTag
{
};
struct BooleanConstantTag
{
};
struct AndTag
{
};
struct OrTag
{
};
struct NotTag
{
};

// Numericals of the Uns family: a constant and the arithmetic.
struct NumericalConstantTag
{
};
struct AddTag
{
};
struct SubTag
{
};
struct MulTag
{
};
struct DivTag
{
};
struct MinTag
{
};
struct MaxTag
{
};

}
