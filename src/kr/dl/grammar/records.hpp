#pragma once

// The records of a feature grammar besides its constructor kinds and
// category handles: non-terminals, constructor-or-non-terminal handles,
// derivation rules and grammars. Records compare and hash by their content,
// never by their own index.

#include "foundation/comparison.hpp"
#include "foundation/data.hpp"
#include "foundation/index.hpp"
#include "foundation/offset_variant.hpp"
#include "foundation/offset_vector.hpp"
#include "kr/dl/grammar/kinds.hpp"
#include "kr/dl/non_terminal.hpp"

#include <tuple>
#include <type_traits>

namespace zub
{

/// A non-terminal: its name, which alone tells non-terminals apart.
template<typename F, typename C>
struct Data<talvo::kr::dl::grammar::NonTerminal<F, C>> : talvo::kr::dl::NonTerminalData<talvo::kr::dl::grammar::NonTerminal<F, C>>
{
};

/// A constructor-or-non-terminal handle: alternative 0 names a constructor of
/// category C (its category handle), alternative 1 a non-terminal of C. The
/// kr library never stores one that holds neither.
template<typename F, typename C>
struct Data<talvo::kr::dl::grammar::ConstructorOrNonTerminal<F, C>> : comparison::Mixin<Data<talvo::kr::dl::grammar::ConstructorOrNonTerminal<F, C>>>
{
    Index<talvo::kr::dl::grammar::ConstructorOrNonTerminal<F, C>> index;
    Variant<Index<talvo::kr::dl::grammar::Constructor<F, C>>, Index<talvo::kr::dl::grammar::NonTerminal<F, C>>> variant;

    auto identifying_members() const noexcept { return std::tie(variant); }
    auto identifying_members() noexcept { return std::tie(variant); }
};

/// A rule of category C: the non-terminal on its left side and its
/// alternatives, in the order they print.
template<typename F, typename C>
struct Data<talvo::kr::dl::grammar::DerivationRule<F, C>> : comparison::Mixin<Data<talvo::kr::dl::grammar::DerivationRule<F, C>>>
{
    Index<talvo::kr::dl::grammar::DerivationRule<F, C>> index;
    Index<talvo::kr::dl::grammar::NonTerminal<F, C>> non_terminal;
    Vector<Index<talvo::kr::dl::grammar::ConstructorOrNonTerminal<F, C>>> alternatives;

    auto identifying_members() const noexcept { return std::tie(non_terminal, alternatives); }
    auto identifying_members() noexcept { return std::tie(non_terminal, alternatives); }
};

/// A grammar: its rules of each category, in the order they print.
template<typename F>
struct Data<talvo::kr::dl::grammar::GrammarTag<F>> : comparison::Mixin<Data<talvo::kr::dl::grammar::GrammarTag<F>>>
{
    template<typename C>
    using Rules = Vector<Index<talvo::kr::dl::grammar::DerivationRule<F, C>>>;

    Index<talvo::kr::dl::grammar::GrammarTag<F>> index;
    Rules<talvo::kr::dl::ConceptTag> concept_rules;
    Rules<talvo::kr::dl::RoleTag> role_rules;
    Rules<talvo::kr::dl::BooleanTag> boolean_rules;
    Rules<talvo::kr::dl::NumericalTag> numerical_rules;

    auto identifying_members() const noexcept { return std::tie(concept_rules, role_rules, boolean_rules, numerical_rules); }
    auto identifying_members() noexcept { return std::tie(concept_rules, role_rules, boolean_rules, numerical_rules); }
};

}

namespace talvo::kr::dl::grammar
{

/// The rules of category C of a grammar record (const or not).
template<typename C, typename Record>
auto& rules_of(Record& grammar) noexcept
{
    if constexpr (std::is_same_v<C, ConceptTag>)
    {
        return grammar.concept_rules;
    }
    else if constexpr (std::is_same_v<C, RoleTag>)
    {
        return grammar.role_rules;
    }
    else if constexpr (std::is_same_v<C, BooleanTag>)
    {
        return grammar.boolean_rules;
    }
    else
    {
        static_assert(std::is_same_v<C, NumericalTag>);
        return grammar.numerical_rules;
    }
}

}
