/*
 * Evaluates ground expressions, conditions and actions directly against a state, with NaN as the
 * undefined value throughout. Conditions rest on constraints, constraints on expressions, and
 * applying an action on both conditions and expressions. Effects are judged by the source state
 * while the writes go to a separate successor, deletes and numeric effects in a first pass and
 * adds in a second. Static literals are tested only where the caller of condition_holds asks for
 * them, which the action functions here do not.
 */
#include "core/evaluate.hpp"

#include "core/arithmetic.hpp"
#include "core/expression_fold.hpp"

#include <cmath>
#include <limits>
#include <span>
#include <stdexcept>
#include <vector>

namespace qel::core
{
using formalism::ArithmeticOperatorKind;
using formalism::BooleanOperatorKind;
using formalism::NumericEffectOperatorKind;

namespace
{
constexpr double undefined = std::numeric_limits<double>::quiet_NaN();

// The value list may be shorter than the number of terms: with two values stored, term 2 reads as
// undefined, just like a stored NaN.
double fluent_value(const planning::StateData& state, std::uint32_t term) { return term < state.fluent_values.size() ? state.fluent_values[term] : undefined; }

}

bool reads_no_state(const GroundCondition& condition)
{
    constexpr int fluent = static_cast<int>(PredicateKind::FLUENT);
    constexpr int derived = static_cast<int>(PredicateKind::DERIVED);
    // A numeric constraint counts as reading the state even when both its sides are constant, so
    // the answer can be false for a condition that is in fact fixed.
    return condition.positive[fluent].empty() && condition.negative[fluent].empty() && condition.positive[derived].empty()
           && condition.negative[derived].empty() && condition.numeric_constraints.empty();
}

bool is_constant(const GroundExpression& expression)
{
    // With a list of its own, so that a deep nesting takes no room on the thread's stack.
    std::vector<const GroundExpression*> pending { &expression };
    while (!pending.empty())
    {
        const auto* next = pending.back();
        pending.pop_back();
        // An auxiliary term ends the search just as a fluent one does, so true means numbers and
        // static terms alone.
        if (next->kind == Expression::Kind::FUNCTION_TERM && next->function_kind != FunctionKind::STATIC)
            return false;
        for (const auto& arg : next->args)
            pending.push_back(&arg);
    }
    return true;
}

namespace
{
/// The value of a function term or a number; NaN where a fluent has none.
double leaf_value(const TaskLayer& layer, const GroundExpression& expression, const planning::StateData& state)
{
    if (expression.kind == Expression::Kind::NUMBER)
        return expression.number;
    switch (expression.function_kind)
    {
        case FunctionKind::STATIC: return layer.static_value(expression.function_term);
        case FunctionKind::FLUENT: return fluent_value(state, expression.function_term);
        // An expression that reads an auxiliary term is undefined as a whole, since NaN passes
        // through the operators.
        case FunctionKind::AUXILIARY: return undefined;
    }
    return undefined;
}

bool is_leaf(const GroundExpression& expression) { return expression.kind == Expression::Kind::NUMBER || expression.kind == Expression::Kind::FUNCTION_TERM; }

/// The operator of `expression` over the values of its children, left to right.
double apply_operator(const GroundExpression& expression, std::span<const double> args)
{
    if (expression.kind == Expression::Kind::UNARY)
        return -args.front();
    // Operators group to the left: SUB over 10, 3, 2 gives (10 - 3) - 2 = 5. There must be at
    // least one argument, and a single one comes back unchanged.
    auto value = args.front();
    for (std::size_t i = 1; i < args.size(); ++i)
        value = apply_arithmetic(expression.op, value, args[i]);
    return value;
}

/// `evaluate` of an expression below the nesting that the recursion takes,
/// folded with lists of its own, so that a deep nesting takes no room on the
/// thread's stack.
double evaluate_deep(const TaskLayer& layer, const GroundExpression& expression, const planning::StateData& state)
{
    return fold_expression(
        expression, [&](const GroundExpression& leaf) { return leaf_value(layer, leaf, state); }, apply_operator);
}

/// The nesting that `evaluate` recurses along; deeper expressions, rare in
/// practice, are evaluated by `evaluate_deep`.
constexpr unsigned recursion_depth = 32;

double evaluate_at(const TaskLayer& layer, const GroundExpression& expression, const planning::StateData& state, unsigned depth)
{
    if (is_leaf(expression))
        return leaf_value(layer, expression, state);
    // Operators at depths 0 to 31 recurse; one met at depth 32 is folded with its whole subtree.
    // Leaves at that depth have already returned above.
    if (depth == recursion_depth)
        return evaluate_deep(layer, expression, state);
    if (expression.kind == Expression::Kind::UNARY)
        return -evaluate_at(layer, expression.args.front(), state, depth + 1);
    // Has to combine the arguments in the same order as apply_operator, or the value of a
    // subtraction would change with its depth.
    auto value = evaluate_at(layer, expression.args.front(), state, depth + 1);
    for (std::size_t i = 1; i < expression.args.size(); ++i)
        value = apply_arithmetic(expression.op, value, evaluate_at(layer, expression.args[i], state, depth + 1));
    return value;
}
}

double evaluate(const TaskLayer& layer, const GroundExpression& expression, const planning::StateData& state) { return evaluate_at(layer, expression, state, 0); }

bool constraint_holds(const TaskLayer& layer, const GroundConstraint& constraint, const planning::StateData& state)
{
    return compare(constraint.op, evaluate(layer, constraint.lhs, state), evaluate(layer, constraint.rhs, state));
}

bool condition_holds(const TaskLayer& layer, const GroundCondition& condition, const planning::StateData& state, bool check_static)
{
    // Indexed by predicate kind, so the order static, fluent, derived matters: without
    // check_static the loop starts at 1 and skips the static entry.
    const std::array<const planning::Bitset*, num_predicate_kinds> truth { &layer.static_atoms(), &state.fluent_atoms, &state.derived_atoms };
    for (std::size_t kind = check_static ? 0 : 1; kind < num_predicate_kinds; ++kind)
    {
        for (const auto atom : condition.positive[kind])
            if (!truth[kind]->test(atom))
                return false;
        for (const auto atom : condition.negative[kind])
            if (truth[kind]->test(atom))
                return false;
    }
    // Constraints come last, so expressions are evaluated only once all the tested literals hold.
    for (const auto& constraint : condition.numeric_constraints)
        if (!constraint_holds(layer, constraint, state))
            return false;
    return true;
}

bool is_applicable(const TaskLayer& layer, const GroundAction& action, const planning::StateData& state)
{
    if (!condition_holds(layer, action.precondition, state, false))
        return false;
    for (const auto& effect : action.effects)
    {
        // An effect that only adds and deletes atoms evaluates no value that could be undefined,
        // so its condition need not be tested here.
        if (effect.numeric_effects.empty() && !effect.auxiliary_effect)
            continue;
        if (!condition_holds(layer, effect.condition, state, false))
            continue;
        // ASSIGN may give a first value to a term that has none. The other operators start from
        // the current value, so that must be defined as well.
        for (const auto& numeric : effect.numeric_effects)
            if (std::isnan(evaluate(layer, numeric.value, state))
                || (numeric.op != NumericEffectOperatorKind::ASSIGN && std::isnan(fluent_value(state, numeric.function_term))))
                return false;
        // An undefined cost value rules the action out even under unit cost, where the amount is
        // not used. apply_into refuses in the same case, and the two must agree.
        if (effect.auxiliary_effect && std::isnan(evaluate(layer, effect.auxiliary_effect->value, state)))
            return false;
    }
    return true;
}

std::optional<Successor> apply(const TaskLayer& layer, const GroundAction& action, const planning::StateData& state)
{
    Successor successor;
    if (!apply_into(layer, action, state, successor))
        return std::nullopt;
    return successor;
}

bool apply_into(const TaskLayer& layer, const GroundAction& action, const planning::StateData& state, Successor& successor)
{
    if (!condition_holds(layer, action.precondition, state, false))
        return false;
    // Copy-assignment keeps the buffers' capacity: no allocation once warm.
    successor.state.fluent_atoms = state.fluent_atoms;
    // The source's derived atoms need not hold after the action, so the successor starts with
    // none. The source must be a different object from successor.state, because the effect
    // conditions below still read its derived atoms.
    successor.state.derived_atoms.clear();
    successor.state.fluent_values = state.fluent_values;
    // Under unit cost the action costs 1 whatever its effects say; otherwise the increases add up
    // from 0.
    successor.cost = layer.has_unit_cost() ? 1.0 : 0.0;
    // Effect conditions read the source state only, so testing them again in
    // the second pass gives the same answer as in the first.
    for (const auto& effect : action.effects)
    {
        if (!condition_holds(layer, effect.condition, state, false))
            continue;
        for (const auto atom : effect.remove)
            successor.state.fluent_atoms.reset(atom);
        for (const auto& numeric : effect.numeric_effects)
        {
            // Values come from the source state, not from the successor: if x is 1 and y is 2,
            // increasing x by y gives 3 even when an earlier effect has just assigned 7 to y.
            const auto argument = evaluate(layer, numeric.value, state);
            const auto current = fluent_value(state, numeric.function_term);
            if (std::isnan(argument) || (numeric.op != NumericEffectOperatorKind::ASSIGN && std::isnan(current)))
                return false;
            double result = argument;
            switch (numeric.op)
            {
                case NumericEffectOperatorKind::ASSIGN: result = argument; break;
                case NumericEffectOperatorKind::INCREASE: result = current + argument; break;
                case NumericEffectOperatorKind::DECREASE: result = current - argument; break;
                case NumericEffectOperatorKind::SCALE_UP: result = current * argument; break;
                case NumericEffectOperatorKind::SCALE_DOWN: result = current / argument; break;
            }
            auto& values = successor.state.fluent_values;
            // The slots skipped by growing the list are filled with NaN and go on reading as
            // undefined: writing term 5 into a list of three values leaves terms 3 and 4 without
            // one.
            if (numeric.function_term >= values.size())
                values.resize(numeric.function_term + 1, undefined);
            values[numeric.function_term] = result;
        }
        if (effect.auxiliary_effect)
        {
            // Evaluated before the unit cost test, so that an undefined value refuses the action
            // in either mode.
            const auto increase = evaluate(layer, effect.auxiliary_effect->value, state);
            if (std::isnan(increase))
                return false;
            if (!layer.has_unit_cost())
            {
                // A negative increase gets past is_applicable, which looks for NaN alone, so it is
                // reported here with the action, the expression and the amount.
                if (increase < 0)
                    layer.fail_negative_cost(action, effect.auxiliary_effect->value, increase);
                successor.cost += increase;
            }
        }
    }
    // Adds wait until every active effect has done its deletes. In a single pass, an effect listed
    // later could delete an atom that an earlier one had just added, and the result would depend
    // on the order of the effects.
    for (const auto& effect : action.effects)
        if (!effect.add.empty() && condition_holds(layer, effect.condition, state, false))
            for (const auto atom : effect.add)
                successor.state.fluent_atoms.set(atom);
    return true;
}
}
