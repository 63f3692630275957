/*
 * Holds the helpers behind the schema readers that need no reader state: they recognise number
 * literals, negate comparisons, combine conditions in disjunctive normal form, split typed lists,
 * trim the variables of axioms and flatten conjunctions. They work on their arguments alone.
 * Results that contain SExpr pointers point into the caller's tree, which must outlive them.
 */
#include "pddl/schema_reader.hpp"

#include <charconv>

namespace qel::pddl
{
std::optional<double> parse_number(const SExpr& node)
{
    // A decimal literal: an optional minus, digits and an optional fraction.
    // Words that the C library also reads, such as "nan" and "inf", and
    // values beyond the range of a double are no numbers.
    if (!node.is_symbol())
        return std::nullopt;
    const auto& text = node.symbol;
    const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t position = text.starts_with('-') ? 1 : 0;
    std::size_t num_digits = 0;
    for (; position < text.size() && is_digit(text[position]); ++position)
        ++num_digits;
    if (position < text.size() && text[position] == '.')
        for (++position; position < text.size() && is_digit(text[position]); ++position)
            ++num_digits;
    // '-2.5' ends at position 4 with 2 digits and passes. '-' and '.' have no digit, and '1e5'
    // stops at the 'e', so all three are refused.
    if (num_digits == 0 || position != text.size())
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// For example, the negation of a <= b is a > b. read_condition pushes negation down to the
// comparisons, so no constraint needs a negated form.
BooleanOperatorKind negated(BooleanOperatorKind op)
{
    switch (op)
    {
        case BooleanOperatorKind::EQUAL: return BooleanOperatorKind::NOT_EQUAL;
        case BooleanOperatorKind::NOT_EQUAL: return BooleanOperatorKind::EQUAL;
        case BooleanOperatorKind::LESS_EQUAL: return BooleanOperatorKind::GREATER;
        case BooleanOperatorKind::LESS: return BooleanOperatorKind::GREATER_EQUAL;
        case BooleanOperatorKind::GREATER_EQUAL: return BooleanOperatorKind::LESS;
        case BooleanOperatorKind::GREATER: return BooleanOperatorKind::LESS_EQUAL;
    }
    return op;
}

// The two must be different objects, since a vector cannot insert a range of its own elements.
void add_conjunct(ConditionSchema& condition, const ConditionSchema& conjunct)
{
    condition.literals.insert(condition.literals.end(), conjunct.literals.begin(), conjunct.literals.end());
    condition.numeric_constraints.insert(condition.numeric_constraints.end(), conjunct.numeric_constraints.begin(), conjunct.numeric_constraints.end());
}

Disjuncts conjoin(Disjuncts left, const Disjuncts& right)
{
    // Also the cheap case for the start value of a conjunction, one empty condition, which is true
    // and adds nothing.
    if (right.size() == 1)
    {
        for (auto& disjunct : left)
            add_conjunct(disjunct, right.front());
        return left;
    }
    // The cross product: 2 disjuncts on the left and 3 on the right give 6. If either side has
    // none, which means false, so has the result.
    Disjuncts result;
    result.reserve(left.size() * right.size());
    for (const auto& a : left)
        for (const auto& b : right)
        {
            auto both = a;
            add_conjunct(both, b);
            result.push_back(std::move(both));
        }
    return result;
}

std::vector<TypedName> parse_typed_list(const Source& source, const std::vector<SExpr>& items, std::size_t first)
{
    std::vector<TypedName> result;
    // Index of the first name still waiting for a type. For 'a b - t c', the '-' finds it at 0
    // with two names, gives both t and moves it to 2; c keeps the null type.
    std::size_t untyped_from = 0;
    for (std::size_t i = first; i < items.size(); ++i)
    {
        if (items[i].is_symbol("-"))
        {
            if (i + 1 >= items.size())
                source.fail(items[i], "expected a type after '-'");
            const auto& type = items[i + 1];
            if (!type.is_symbol() && !type.is_form("either"))
                source.fail(type, "expected a type name or '(either TYPE ...)'");
            // Refuses a leading '- t' and also the second '-' of 'a - t - u', where no new name
            // has come in between.
            if (untyped_from == result.size())
                source.fail(items[i], "'-' must follow at least one name");
            for (auto j = untyped_from; j < result.size(); ++j)
                result[j].type = &type;
            untyped_from = result.size();
            // Steps over the type, which would otherwise be read as a name.
            ++i;
            continue;
        }
        result.push_back(TypedName { &items[i], nullptr });
    }
    return result;
}

namespace
{
// Visits the terms and the arguments whatever the expression's kind, passing references so that
// `f` can renumber variables in place.
template<typename F>
void for_each_variable(core::Expression& expression, const F& f)
{
    for (auto& term : expression.function_term.terms)
        if (term.is_variable)
            f(term);
    for (auto& arg : expression.args)
        for_each_variable(arg, f);
}

template<typename F>
void for_each_variable(AxiomSchema& axiom, const F& f)
{
    for (auto& term : axiom.head_terms)
        if (term.is_variable)
            f(term);
    for (auto& literal : axiom.body.literals)
        for (auto& term : literal.atom.terms)
            if (term.is_variable)
                f(term);
    for (auto& constraint : axiom.body.numeric_constraints)
    {
        for_each_variable(constraint.lhs, f);
        for_each_variable(constraint.rhs, f);
    }
}
}

void drop_unused_variables(AxiomSchema& axiom)
{
    std::vector<bool> used(axiom.variable_names.size(), false);
    // Relies on every variable number in the axiom being below the size of `variable_names`.
    for_each_variable(axiom, [&](const TermRef& term) { used[term.value] = true; });
    std::vector<std::uint32_t> renumbered(used.size());
    std::vector<std::string> names;
    for (std::uint32_t variable = 0; variable < used.size(); ++variable)
    {
        // Set for dropped variables too, though no term reads those entries. With ?x, ?y, ?z and
        // ?y unused, the table is 0, 1, 1, so ?z changes from 2 to 1.
        renumbered[variable] = static_cast<std::uint32_t>(names.size());
        if (used[variable])
            names.push_back(axiom.variable_names[variable]);
    }
    // Each term must be visited exactly once, or it would be renumbered twice.
    for_each_variable(axiom, [&](TermRef& term) { term.value = renumbered[term.value]; });
    axiom.variable_names = std::move(names);
}

std::vector<const SExpr*> conjuncts(const SExpr& condition)
{
    // In text order, through a list of the nodes still to flatten rather than
    // recursion, so that no nesting of conjunctions takes stack.
    std::vector<const SExpr*> result;
    std::vector<const SExpr*> pending { &condition };
    while (!pending.empty())
    {
        const SExpr* node = pending.back();
        pending.pop_back();
        if (!node->is_form("and"))
        {
            result.push_back(node);
            continue;
        }
        // Pushed from last to first, so that the first operand is popped first; the loop stops
        // before item 0, the 'and'. '(and a (and b c) d)' gives a, b, c, d, and an empty '(and)'
        // gives nothing.
        for (std::size_t i = node->items.size(); i-- > 1;)
            pending.push_back(&node->items[i]);
    }
    return result;
}
}
