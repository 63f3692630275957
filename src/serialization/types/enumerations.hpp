#pragma once

// The enumerations: written as their enumerators' names, as projection values
// and as enumerator columns of rows.

#include "qel/formalism/operator_kinds.hpp"
#include "serialization/native_type.hpp"

namespace zub::serialization::types
{

extern NativeType const boolean_operator_kind;
extern NativeType const arithmetic_operator_kind;
extern NativeType const numeric_effect_operator_kind;
extern NativeType const optimization_direction;
/// The execution phase of module programs, declared with the execution
/// records (execution.hpp).
extern NativeType const execution_phase;

}

namespace zub::serialization
{
template<>
inline constexpr NativeType const* declaration_of<qel::formalism::BooleanOperatorKind> = &types::boolean_operator_kind;
template<>
inline constexpr NativeType const* declaration_of<qel::formalism::ArithmeticOperatorKind> = &types::arithmetic_operator_kind;
template<>
inline constexpr NativeType const* declaration_of<qel::formalism::NumericEffectOperatorKind> = &types::numeric_effect_operator_kind;
template<>
inline constexpr NativeType const* declaration_of<qel::formalism::OptimizationDirection> = &types::optimization_direction;
}
