#pragma once

// The denotations of the description-logic families, shared by all of them:
// concept and role denotations written as the objects (or object pairs) they
// hold, booleans and numericals as their values.

#include "kr/dl/semantics/denotation_repository.hpp"
#include "serialization/native_type.hpp"

namespace zub::serialization::types
{

template<typename C>
using DenotationView = talvo::kr::dl::semantics::DenotationView<C>;

extern NativeType const concept_denotation;
extern NativeType const role_denotation;
extern NativeType const boolean_denotation;
extern NativeType const numerical_denotation;

}

namespace zub::serialization
{
template<>
inline constexpr NativeType const* declaration_of<types::DenotationView<talvo::kr::dl::ConceptTag>> = &types::concept_denotation;
template<>
inline constexpr NativeType const* declaration_of<types::DenotationView<talvo::kr::dl::RoleTag>> = &types::role_denotation;
template<>
inline constexpr NativeType const* declaration_of<types::DenotationView<talvo::kr::dl::BooleanTag>> = &types::boolean_denotation;
template<>
inline constexpr NativeType const* declaration_of<types::DenotationView<talvo::kr::dl::NumericalTag>> = &types::numerical_denotation;
}
