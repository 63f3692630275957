/*
 * Defines the declarations of four operator and optimization enumerations, each built from its
 * `to_string` overload, and lists them together with the execution phase's declaration for the
 * native type list.
 */
#include "serialization/types/enumerations.hpp"
#include "serialization/types/groups.hpp"

namespace zub::serialization::types
{

namespace
{
// `to_string` is overloaded, so the cast selects the overload taking E; a template argument needs
// one definite function.
template<typename E>
constexpr auto name_of = static_cast<std::string_view (*)(E)>(&qel::formalism::to_string);
}

constinit NativeType const boolean_operator_kind = enumeration_type<qel::formalism::BooleanOperatorKind, name_of<qel::formalism::BooleanOperatorKind>>();
constinit NativeType const arithmetic_operator_kind =
    enumeration_type<qel::formalism::ArithmeticOperatorKind, name_of<qel::formalism::ArithmeticOperatorKind>>();
constinit NativeType const numeric_effect_operator_kind =
    enumeration_type<qel::formalism::NumericEffectOperatorKind, name_of<qel::formalism::NumericEffectOperatorKind>>();
constinit NativeType const optimization_direction = enumeration_type<qel::formalism::OptimizationDirection, name_of<qel::formalism::OptimizationDirection>>();

std::span<NativeType const* const> enumeration_types()
{
    // The execution phase of module programs comes last.
    static constexpr NativeType const* members[] = {
        &boolean_operator_kind, &arithmetic_operator_kind, &numeric_effect_operator_kind, &optimization_direction, &execution_phase,
    };
    // The returned span only points at `members`, which is static so that it outlives the call.
    return members;
}

}
