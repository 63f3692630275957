/*
 * Decides whether a ground conjunctive condition holds in one state. Derived literals and fluent
 * facts are bit tests on the state and come first; numeric constraints, which need a walk over
 * expression trees, come last, and the first failure ends the check. The evaluator looks up
 * operators in the condition's own repository but takes fluent, static and auxiliary values from
 * the state context.
 */
#include "core/arithmetic.hpp"
#include "core/task_layer.hpp"
#include "qel/planning/goal_strategy.hpp"
#include "qel/planning/task.hpp"

#include <cmath>
#include <limits>

namespace qel::planning
{
namespace
{
using namespace qel::formalism;
using namespace qel::formalism::planning;
using zub::Data;
using G = GroundTag;

// Stands for a fluent with no value. NaN carries through ordinary floating-point arithmetic and is
// unequal even to itself, so test for it with std::isnan, not ==.
constexpr double undefined = std::numeric_limits<double>::quiet_NaN();

/// Evaluates stored expressions of a ground condition in one state.
template<typename T>
class Evaluator
{
public:
    Evaluator(const Repository* layer, const StateContext<T>& context) : m_layer(layer), m_context(context) {}

    double value(const Data<FunctionExpression<G>>& expression) const
    {
        // The stored alternative's type picks the `value_of` overload; operators come back here
        // for their operands, so the recursion is as deep as the expression.
        return expression.value.apply([this](const auto& alternative) { return value_of(alternative); });
    }

    bool holds(const Data<BooleanOperator<G>>& constraint) const
    {
        const auto& op = Repository::lookup<BinaryOperator<G, BooleanOperatorKind>>(m_layer, constraint.value.apply([](const auto& index) { return index.value; }));
        return core::compare(op.op, value(op.lhs), value(op.rhs));
    }

private:
    double value_of(double number) const { return number; }

    double value_of(zub::Index<FunctionTerm<G, StaticTag>> term) const { return m_context.task.get_layer()->static_value(term.value); }

    double value_of(zub::Index<FunctionTerm<G, FluentTag>> term) const
    {
        const auto& values = m_context.state.fluent_values;
        // The state's vector may be shorter than the term's index; such a term is undefined rather
        // than an out-of-range read.
        return term.value < values.size() ? values[term.value] : undefined;
    }

    double value_of(zub::Index<FunctionTerm<G, AuxiliaryTag>>) const { return m_context.auxiliary_value; }

    double value_of(const Data<ArithmeticOperator<G>>& op) const
    {
        return op.value.apply([this](const auto& index) { return operator_value(index); });
    }

    double operator_value(zub::Index<UnaryOperator<G>> index) const { return -value(Repository::lookup<UnaryOperator<G>>(m_layer, index.value).arg); }

    double operator_value(zub::Index<BinaryOperator<G, ArithmeticOperatorKind>> index) const
    {
        const auto& op = Repository::lookup<BinaryOperator<G, ArithmeticOperatorKind>>(m_layer, index.value);
        return core::apply_arithmetic(op.op, value(op.lhs), value(op.rhs));
    }

    double operator_value(zub::Index<MultiOperator<G>> index) const
    {
        const auto& op = Repository::lookup<MultiOperator<G>>(m_layer, index.value);
        // The first operand seeds a left fold, so `args` must not be empty: a sum of 2, 3 and 4
        // goes 2, 5, 9.
        auto result = value(op.args[0]);
        for (std::uint32_t i = 1; i < op.args.size(); ++i)
            result = core::apply_arithmetic(op.op, result, value(op.args[i]));
        return result;
    }

    const Repository* m_layer;
    // Held by reference, so the context must outlive the evaluator.
    const StateContext<T>& m_context;
};

bool fact_holds(const Data<FDRFact<FluentTag>>& fact, const StateData& state)
{
    // Value 1 asks for a set bit and value 0 for a clear one: with the bit clear, a fact of value
    // 0 holds.
    return state.fluent_atoms.test(fact.fdr_variable.value) == (fact.value == 1);
}
}

template<typename T>
bool is_dynamically_applicable(zub::View<zub::Index<ConjunctiveCondition<G>>, Repository> condition, const StateContext<T>& context)
{
    const auto& record = condition.get_data();
    const auto* layer = &condition.get_repository();
    for (const auto literal : record.derived_literals)
    {
        const auto& data = Repository::lookup<Literal<G, DerivedTag>>(layer, literal.value);
        if (context.state.derived_atoms.test(data.atom.value) != data.polarity)
            return false;
    }
    for (const auto& fact : record.positive_fdr_facts)
        if (!fact_holds(fact, context.state))
            return false;
    for (const auto& fact : record.negative_fdr_facts)
        if (fact_holds(fact, context.state))
            return false;
    const Evaluator<T> evaluator(layer, context);
    for (const auto& constraint : record.numeric_constraints)
        if (!evaluator.holds(constraint))
            return false;
    // Reached with nothing refuted, so a condition with none of these parts holds.
    return true;
}

// The template's body is visible only in this unit, so a further tag needs its own instantiation
// here to link.
template bool is_dynamically_applicable(zub::View<zub::Index<ConjunctiveCondition<G>>, Repository>, const StateContext<GroundTag>&);
template bool is_dynamically_applicable(zub::View<zub::Index<ConjunctiveCondition<G>>, Repository>, const StateContext<LiftedTag>&);
}
