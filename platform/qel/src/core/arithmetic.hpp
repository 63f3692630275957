/*
 * Gives operators their value over doubles, with NaN standing for an undefined operand, so that
 * undefinedness passes through arithmetic and ends as false in a comparison.
 */
#pragma once

#include "qel/formalism/operator_kinds.hpp"

#include <cmath>
#include <limits>

namespace qel::core
{
inline double apply_arithmetic(formalism::ArithmeticOperatorKind op, double lhs, double rhs)
{
    using formalism::ArithmeticOperatorKind;
    switch (op)
    {
        case ArithmeticOperatorKind::ADD: return lhs + rhs;
        case ArithmeticOperatorKind::SUB: return lhs - rhs;
        case ArithmeticOperatorKind::MUL: return lhs * rhs;
        // With IEEE doubles, 1 / 0 gives infinity, which still compares as a number, while 0 / 0
        // gives NaN and so counts as undefined.
        case ArithmeticOperatorKind::DIV: return lhs / rhs;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

/// A comparison that reads an undefined (NaN) value is false, "!=" included.
inline bool compare(formalism::BooleanOperatorKind op, double lhs, double rhs)
{
    using formalism::BooleanOperatorKind;
    // Without this test NaN != 1 would come out true, as IEEE comparison has it.
    if (std::isnan(lhs) || std::isnan(rhs))
        return false;
    switch (op)
    {
        case BooleanOperatorKind::EQUAL: return lhs == rhs;
        case BooleanOperatorKind::NOT_EQUAL: return lhs != rhs;
        case BooleanOperatorKind::LESS_EQUAL: return lhs <= rhs;
        case BooleanOperatorKind::LESS: return lhs < rhs;
        case BooleanOperatorKind::GREATER_EQUAL: return lhs >= rhs;
        case BooleanOperatorKind::GREATER: return lhs > rhs;
    }
    return false;
}
}
