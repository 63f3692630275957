/*
 * Defines the one-byte codes for comparisons, arithmetic, numeric effects and the direction of
 * optimization, with their conversion to PDDL keywords.
 */
#pragma once

#include "qel/export.hpp"

#include <cstdint>
#include <string_view>

namespace qel::formalism
{
// The inline operator records keep this value as a plain `std::uint8_t`, so a changed number
// changes what their `kind` means.
enum class BooleanOperatorKind : std::uint8_t
{
    EQUAL = 0,
    NOT_EQUAL = 1,
    LESS_EQUAL = 2,
    LESS = 3,
    GREATER_EQUAL = 4,
    GREATER = 5,
};

enum class ArithmeticOperatorKind : std::uint8_t
{
    ADD = 0,
    SUB = 1,
    MUL = 2,
    DIV = 3,
};

enum class NumericEffectOperatorKind : std::uint8_t
{
    ASSIGN = 0,
    INCREASE = 1,
    DECREASE = 2,
    SCALE_UP = 3,
    SCALE_DOWN = 4,
};

enum class OptimizationDirection : std::uint8_t
{
    MINIMIZE = 0,
    MAXIMIZE = 1,
};

/// The PDDL keyword of each value; any other value throws std::invalid_argument.
QEL_API std::string_view to_string(BooleanOperatorKind kind);
QEL_API std::string_view to_string(ArithmeticOperatorKind kind);
QEL_API std::string_view to_string(NumericEffectOperatorKind kind);
QEL_API std::string_view to_string(OptimizationDirection direction);
}
