#pragma once

// The symbol and value types of the planning formalism. Each is a tag: its
// stored record is `zub::Data<X>`, its handle `zub::Index<X>`.

#include "qel/formalism/operator_kinds.hpp"
#include "qel/tags.hpp"

namespace qel::formalism
{
struct Variable
{
};
template<typename S>
struct Predicate
{
};
template<typename S>
struct Function
{
};
/// An object or a variable, stored inline in atoms and function terms.
struct Term
{
};
}

namespace qel::formalism::planning
{
template<typename T, typename S>
struct Atom
{
};
template<typename T, typename S>
struct Literal
{
};
template<typename T, typename S>
struct FunctionTerm
{
};
template<typename T, typename S>
struct FunctionTermValue
{
};
template<typename T>
struct UnaryOperator
{
};
/// K is ArithmeticOperatorKind or BooleanOperatorKind.
template<typename T, typename K>
struct BinaryOperator
{
};
template<typename T>
struct MultiOperator
{
};
template<typename T, typename S>
struct NumericEffect
{
};
template<typename T>
struct ConditionalEffect
{
};
template<typename T>
struct ConjunctiveEffect
{
};
template<typename T>
struct Action
{
};
template<typename T>
struct Axiom
{
};
struct Metric
{
};
struct Domain
{
};
template<typename T>
struct Task
{
};
template<typename S>
struct FDRVariable
{
};
template<typename T>
struct ConjunctiveCondition
{
};

// Inline values: stored inside other records, without an index of their own.
template<typename T>
struct FunctionExpression
{
};
template<typename T>
struct ArithmeticOperator
{
};
template<typename T>
struct BooleanOperator
{
};
template<typename T, typename S>
struct NumericEffectOperator
{
};
template<typename S>
struct FDRFact
{
};
}
