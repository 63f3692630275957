#pragma once
// What the domain and the task exports share: interning into a layer of the
// formalism repository, and numeric expressions, constraints and effects of
// either tag.
#include "core/expression_fold.hpp"
#include "core/model.hpp"

#include <span>
#include <utility>
#include <vector>

namespace qel::core::formalism_export_detail
{
using namespace qel::formalism;
using namespace qel::formalism::planning;
using zub::Data;
using zub::Index;

template<typename X>
Index<X> intern(Repository& repository, Data<X> record)
{
    return repository.get_or_create(record).first;
}

/// The operator of `expression` over its exported children `args` (one for
/// a unary operator, two for a binary one), interned.
template<typename T, typename Expr>
Data<FunctionExpression<T>> export_operator(Repository& repository, const Expr& expression, std::span<Data<FunctionExpression<T>>> args)
{
    Data<ArithmeticOperator<T>> arithmetic;
    arithmetic.kind = static_cast<std::uint8_t>(expression.op);
    if (expression.kind == Expression::Kind::UNARY)
    {
        Data<UnaryOperator<T>> op;
        op.op = expression.op;
        op.arg = std::move(args[0]);
        arithmetic.value = intern(repository, std::move(op));
    }
    else if (expression.kind == Expression::Kind::BINARY)
    {
        Data<BinaryOperator<T, ArithmeticOperatorKind>> op;
        op.op = expression.op;
        op.lhs = std::move(args[0]);
        op.rhs = std::move(args[1]);
        arithmetic.value = intern(repository, std::move(op));
    }
    else
    {
        Data<MultiOperator<T>> op;
        op.op = expression.op;
        op.args = zub::Vector<Data<FunctionExpression<T>>>(args.begin(), args.end());
        arithmetic.value = intern(repository, std::move(op));
    }
    Data<FunctionExpression<T>> result;
    result.value = std::move(arithmetic);
    return result;
}

/// A numeric expression of either tag; `function_term` gives the alternative
/// of a function term. Operators are interned after their children, left to
/// right, level by level with lists of its own, so that a deep nesting takes
/// no room on the thread's stack.
template<typename T, typename Expr, typename TermOf>
Data<FunctionExpression<T>> export_expression(Repository& repository, const Expr& expression, const TermOf& function_term)
{
    return fold_expression(
        expression,
        [&](const Expr& leaf)
        {
            Data<FunctionExpression<T>> exported;
            if (leaf.kind == Expression::Kind::NUMBER)
                exported.value = leaf.number;
            else
                function_term(leaf, exported);
            return exported;
        },
        [&](const Expr& node, std::span<Data<FunctionExpression<T>>> args) { return export_operator<T>(repository, node, args); });
}

template<typename T, typename Expr, typename TermOf>
Data<BooleanOperator<T>> export_constraint(Repository& repository, BooleanOperatorKind kind, const Expr& lhs, const Expr& rhs, const TermOf& function_term)
{
    Data<BinaryOperator<T, BooleanOperatorKind>> op;
    op.op = kind;
    op.lhs = export_expression<T>(repository, lhs, function_term);
    op.rhs = export_expression<T>(repository, rhs, function_term);
    Data<BooleanOperator<T>> result;
    result.kind = static_cast<std::uint8_t>(kind);
    result.value = intern(repository, std::move(op));
    return result;
}

template<typename T, typename S, typename Expr, typename TermOf>
Data<NumericEffectOperator<T, S>> export_numeric_effect(Repository& repository, NumericEffectOperatorKind kind, Index<FunctionTerm<T, S>> target, const Expr& value, const TermOf& function_term)
{
    Data<NumericEffect<T, S>> effect;
    effect.op = kind;
    effect.function_term = target;
    effect.function_expression = export_expression<T>(repository, value, function_term);
    Data<NumericEffectOperator<T, S>> result;
    result.kind = static_cast<std::uint8_t>(kind);
    result.value = intern(repository, std::move(effect));
    return result;
}

template<typename X>
zub::Vector<X> to_vector(const std::vector<X>& values)
{
    return zub::Vector<X>(values.begin(), values.end());
}
/// The task's own derived predicates (of a quantified goal), written after the
/// domain's into `repository`.
std::vector<Index<Predicate<DerivedTag>>> export_derived_predicates(const Domain& domain, Repository& repository, const std::vector<PredicateInfo>& predicates);

/// The task's own axioms, written into `repository`.
std::vector<Index<Axiom<LiftedTag>>> export_axioms(const Domain& domain, Repository& repository, const std::vector<AxiomSchema>& axioms);
}
