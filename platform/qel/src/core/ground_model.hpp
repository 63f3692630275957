#pragma once

// Ground conditions, effects, actions and axioms: schemas with every variable
// replaced by an object and every atom and function term interned.

#include "core/model.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace qel::core
{
/// A numeric expression of a ground action or axiom; a tree is destroyed in
/// the same stack at any depth, by a destructor out of line
/// (expression_release.cpp), so that the units that destroy ground actions
/// and conditions compile a call in place of the release.
struct GroundExpression
{
    Expression::Kind kind = Expression::Kind::NUMBER;
    double number = 0.0;
    FunctionKind function_kind = FunctionKind::STATIC;
    std::uint32_t function_term = 0;
    formalism::ArithmeticOperatorKind op = formalism::ArithmeticOperatorKind::ADD;
    std::vector<GroundExpression> args;

    GroundExpression() = default;
    GroundExpression(const GroundExpression&) = default;
    GroundExpression(GroundExpression&&) noexcept = default;
    GroundExpression& operator=(const GroundExpression&) = default;
    GroundExpression& operator=(GroundExpression&&) noexcept = default;
    ~GroundExpression();
};

struct GroundConstraint
{
    formalism::BooleanOperatorKind op = formalism::BooleanOperatorKind::EQUAL;
    GroundExpression lhs;
    GroundExpression rhs;
};

/// Atoms by kind and polarity; static literals hold by construction where the
/// condition comes from a binding the matcher accepted.
struct GroundCondition
{
    std::array<std::vector<std::uint32_t>, num_predicate_kinds> positive;
    std::array<std::vector<std::uint32_t>, num_predicate_kinds> negative;
    std::vector<GroundConstraint> numeric_constraints;
};

struct GroundNumericEffect
{
    formalism::NumericEffectOperatorKind op = formalism::NumericEffectOperatorKind::ASSIGN;
    std::uint32_t function_term = 0;  ///< fluent, or the auxiliary term
    GroundExpression value;
};

struct GroundConditionalEffect
{
    GroundCondition condition;
    std::vector<std::uint32_t> add;     ///< fluent atoms
    std::vector<std::uint32_t> remove;  ///< fluent atoms
    std::vector<GroundNumericEffect> numeric_effects;
    std::optional<GroundNumericEffect> auxiliary_effect;
};

struct GroundAction
{
    std::uint32_t schema = 0;
    std::vector<std::uint32_t> objects;  ///< one per parameter
    GroundCondition precondition;
    std::vector<GroundConditionalEffect> effects;
};

struct GroundAxiom
{
    std::uint32_t schema = 0;
    std::vector<std::uint32_t> objects;  ///< one per axiom variable
    GroundCondition body;
    std::uint32_t head = 0;  ///< derived atom
};
}
