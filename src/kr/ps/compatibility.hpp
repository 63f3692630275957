/*
 * Evaluates and prints the rules of a sketch. A stored condition or effect is a position in its
 * family's kind list plus an index into that kind's table; visit_kind_at turns the runtime
 * position into a compile-time kind, for which kind_holds tests a transition and kind_atom writes
 * the text. rule_holds and sketch_holds combine these tests, while print_rule and print_sketch
 * build the nested text and share the indentation level kept on the stream. Everything reads the
 * repository and changes nothing in it.
 */
#pragma once

// The definitions of the tests and atoms of transitions.hpp, for the units
// that compile them once per family.

#include "kr/ps/text_form.hpp"
#include "kr/ps/transitions.hpp"

#include <fmt/format.h>

#include <type_traits>

namespace talvo::kr::ps
{

namespace detail
{
/// What `visit.template operator()<Kind>()` gives for the kind at
/// `position` of the list (positions come from stored variants).
template<typename Result, typename... Kinds, typename Visit>
Result visit_kind_at(zub::TypeList<Kinds...>, std::size_t position, Visit&& visit)
{
    // A position past the end of the list matches no kind and leaves this value-initialized
    // result: false for a test, an empty string for an atom.
    Result result {};
    // The fold compares and then counts up, so position 2 skips two kinds and runs the visitor for
    // the third. The trailing true ends the fold at the match even when the visitor itself
    // returned false.
    std::size_t current = 0;
    ((current++ == position ? (result = visit.template operator()<Kinds>(), true) : false) || ...);
    return result;
}

// Conditions look at the source state alone. Positive and Negative effects look at the target
// alone, and the remaining effects compare both states.
template<typename Kind, typename T, typename R, typename F>
bool kind_holds(const R& repository, std::uint32_t index, const TransitionContext<F, T>& context)
{
    using K = typename KindOf<Kind>::kind;
    const auto feature = repository[zub::Index<Kind>(index)].feature;
    const auto value_on = [&](const auto& side) { return feature_value(repository, feature, side); };
    if constexpr (is_condition_v<Kind>)
    {
        // Numerical values are unsigned, so the last branch, value != 0, is the same as greater
        // than zero.
        const auto value = value_on(context.get_source_context());
        if constexpr (std::is_same_v<K, dl::Positive>)
            return value;
        else if constexpr (std::is_same_v<K, dl::Negative>)
            return !value;
        else if constexpr (std::is_same_v<K, dl::EqualZero>)
            return value == 0;
        else
            return value != 0;
    }
    else if constexpr (std::is_same_v<K, dl::Positive>)
        return value_on(context.get_target_context());
    else if constexpr (std::is_same_v<K, dl::Negative>)
        return !value_on(context.get_target_context());
    else
    {
        // With source 3 and target 5, Increases holds while Decreases and Unchanged fail.
        // Unchanged takes the last branch and needs only equality, so it works for boolean and
        // numerical features alike.
        const auto target = value_on(context.get_target_context());
        const auto source = value_on(context.get_source_context());
        if constexpr (std::is_same_v<K, dl::Increases>)
            return source < target;
        else if constexpr (std::is_same_v<K, dl::Decreases>)
            return target < source;
        else
            return source == target;
    }
}

template<typename Kind, typename R>
std::string kind_atom(const R& repository, std::uint32_t index)
{
    const auto feature = repository[zub::Index<Kind>(index)].feature;
    // The record names a feature handle, which must first be resolved to the concrete feature,
    // where the symbol is stored.
    const auto& symbol = repository[concrete_feature_of(repository, feature)].symbol;
    return fmt::format("({} {})", KindWords<typename KindOf<Kind>::kind>::keyword, OptionalNameToken { symbol.view() });
}
}

// The position must come from this family's ConditionKinds order, because the same number means
// another kind in EffectKinds.
template<typename T, typename R, typename F>
bool condition_holds(const R& repository, std::size_t position, std::uint32_t index, const TransitionContext<F, T>& context)
{
    return detail::visit_kind_at<bool>(ConditionKinds<F, DlTag> {},
                                       position,
                                       [&]<typename Kind>() { return detail::kind_holds<Kind>(repository, index, context); });
}

template<typename T, typename R, typename F>
bool effect_holds(const R& repository, std::size_t position, std::uint32_t index, const TransitionContext<F, T>& context)
{
    return detail::visit_kind_at<bool>(EffectKinds<F, DlTag> {}, position, [&]<typename Kind>() { return detail::kind_holds<Kind>(repository, index, context); });
}

template<typename F, typename R>
std::string condition_atom(const R& repository, std::size_t position, std::uint32_t index)
{
    return detail::visit_kind_at<std::string>(ConditionKinds<F, DlTag> {}, position, [&]<typename Kind>() { return detail::kind_atom<Kind>(repository, index); });
}

template<typename F, typename R>
std::string effect_atom(const R& repository, std::size_t position, std::uint32_t index)
{
    return detail::visit_kind_at<std::string>(EffectKinds<F, DlTag> {}, position, [&]<typename Kind>() { return detail::kind_atom<Kind>(repository, index); });
}

// A conjunction that stops at the first failing test. A rule with neither conditions nor effects
// holds on every transition.
template<typename T, typename R, typename F>
bool rule_holds(const R& repository, zub::Index<Rule<F>> rule, const TransitionContext<F, T>& context)
{
    const auto& record = repository[rule];
    for (const auto condition : record.conditions)
    {
        if (!is_compatible_with(repository, condition, context))
            return false;
    }
    // Effects are reached only once all conditions hold, which spares evaluating features on the
    // target state for rules that do not apply to the source.
    for (const auto effect : record.effects)
    {
        if (!is_compatible_with(repository, effect, context))
            return false;
    }
    return true;
}

// A disjunction over the rules: one matching rule is enough, and a sketch without rules holds on
// no transition.
template<typename T, typename R>
bool sketch_holds(const R& repository, zub::Index<base::Sketch> sketch, const base::TransitionContext<T>& context)
{
    for (const auto rule : repository[sketch].rules)
    {
        if (rule_holds(repository, rule, context))
            return true;
    }
    return false;
}


namespace detail
{
/// A list named `name` of one-line items at the stream's level: "(:<name>)"
/// without items, "(:<name> <item>)" with one, else a block of one item per
/// line one level deeper.
template<typename R, typename Indices>
void print_item_list(std::ostream& out, const R& repository, const char* name, const Indices& items)
{
    write_indentation(out);
    if (items.empty())
    {
        out << "(:" << name << ")\n";
        return;
    }
    if (items.size() == 1)
    {
        out << "(:" << name << ' ' << text_of(repository, items[0]) << ")\n";
        return;
    }
    out << "(:" << name << '\n';
    {
        // The deeper level must end with this block, before the closing parenthesis is indented,
        // so that it lines up with the opening line.
        IndentScope scope(out);
        for (const auto item : items)
        {
            write_indentation(out);
            out << text_of(repository, item) << '\n';
        }
    }
    write_indentation(out);
    out << ")\n";
}
}

// Writes no newline after the last parenthesis; the caller adds it, as print_sketch does after
// each rule.
template<typename R, typename F>
void print_rule(std::ostream& out, const R& repository, zub::Index<Rule<F>> rule)
{
    const auto& record = repository[rule];
    write_indentation(out);
    out << "(:rule\n";
    {
        IndentScope rule_scope(out);
        write_name_line(out, "symbol", record.symbol.view());
        write_indentation(out);
        out << "(:expression\n";
        {
            IndentScope expression_scope(out);
            detail::print_item_list(out, repository, "conditions", record.conditions);
            detail::print_item_list(out, repository, "effects", record.effects);
        }
        write_indentation(out);
        out << ")\n";
    }
    write_indentation(out);
    out << ')';
}

// The first and last lines are written without indentation, and the text ends with a newline,
// unlike that of print_rule.
template<typename R>
void print_sketch(std::ostream& out, const R& repository, zub::Index<base::Sketch> sketch)
{
    const auto& record = repository[sketch];
    out << "(:sketch\n";
    {
        IndentScope sketch_scope(out);
        write_indentation(out);
        out << "(:features\n";
        {
            IndentScope features_scope(out);
            // A generic lambda, because the two lists hold different index types. Boolean features
            // come first, each list in its stored order with repeats.
            const auto print_features = [&](const auto& features)
            {
                for (const auto feature : features)
                {
                    write_indentation(out);
                    print_feature(out, repository, concrete_feature_of(repository, feature));
                    out << '\n';
                }
            };
            print_features(record.boolean_features);
            print_features(record.numerical_features);
        }
        write_indentation(out);
        out << ")\n";
        write_indentation(out);
        out << "(:rules\n";
        {
            IndentScope rules_scope(out);
            for (const auto rule : record.rules)
            {
                print_rule(out, repository, rule);
                out << '\n';
            }
        }
        write_indentation(out);
        out << ")\n";
    }
    out << ")\n";
}

// Adds up the listed features only; rules contribute nothing. A feature listed twice counts twice:
// complexities 2, 2 and 5 give 9. Empty lists give 0.
template<typename R>
std::uint64_t sketch_complexity(const R& repository, zub::Index<base::Sketch> sketch)
{
    const auto& record = repository[sketch];
    std::uint64_t complexity = 0;
    for (const auto feature : record.boolean_features)
        complexity += feature_complexity(repository, concrete_feature_of(repository, feature));
    for (const auto feature : record.numerical_features)
        complexity += feature_complexity(repository, concrete_feature_of(repository, feature));
    return complexity;
}

}
