#pragma once

// The records of a grammar in normal form besides its constructor kinds and
// category handles: non-terminals, derivation and substitution rules, and
// grammars. Records compare and hash by their content, never by their own
// index.

#include "foundation/comparison.hpp"
#include "foundation/data.hpp"
#include "foundation/index.hpp"
#include "foundation/offset_vector.hpp"
#include "foundation/type_list.hpp"
#include "kr/dl/cnf_grammar/kinds.hpp"
#include "kr/dl/grammar/kinds.hpp"
#include "kr/dl/non_terminal.hpp"

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>

namespace zub
{

/// A non-terminal: its name, which alone tells non-terminals apart.
template<typename F, typename C>
struct Data<talvo::kr::dl::cnf_grammar::NonTerminal<F, C>> : talvo::kr::dl::NonTerminalData<talvo::kr::dl::cnf_grammar::NonTerminal<F, C>>
{
};

/// A derivation rule of category C: the non-terminal `lhs` rewrites into the
/// constructor that the category handle `rhs` names.
template<typename F, typename C>
struct Data<talvo::kr::dl::cnf_grammar::DerivationRule<F, C>> : comparison::Mixin<Data<talvo::kr::dl::cnf_grammar::DerivationRule<F, C>>>
{
    Index<talvo::kr::dl::cnf_grammar::DerivationRule<F, C>> index;
    Index<talvo::kr::dl::cnf_grammar::NonTerminal<F, C>> lhs;
    Index<talvo::kr::dl::cnf_grammar::Constructor<F, C>> rhs;

    auto identifying_members() const noexcept { return std::tie(lhs, rhs); }
    auto identifying_members() noexcept { return std::tie(lhs, rhs); }
};

/// A substitution rule of category C: the non-terminal `lhs` rewrites into
/// the non-terminal `rhs`.
template<typename F, typename C>
struct Data<talvo::kr::dl::cnf_grammar::SubstitutionRule<F, C>> : comparison::Mixin<Data<talvo::kr::dl::cnf_grammar::SubstitutionRule<F, C>>>
{
    Index<talvo::kr::dl::cnf_grammar::SubstitutionRule<F, C>> index;
    Index<talvo::kr::dl::cnf_grammar::NonTerminal<F, C>> lhs;
    Index<talvo::kr::dl::cnf_grammar::NonTerminal<F, C>> rhs;

    auto identifying_members() const noexcept { return std::tie(lhs, rhs); }
    auto identifying_members() noexcept { return std::tie(lhs, rhs); }
};

/// A grammar in normal form: what the kr library keeps with it, then its
/// derivation rules of each category and its substitution rules of each
/// category, each list in the order the rules print.
template<typename F>
struct Data<talvo::kr::dl::cnf_grammar::Grammar<F>> : comparison::Mixin<Data<talvo::kr::dl::cnf_grammar::Grammar<F>>>
{
    template<typename C>
    using DerivationRules = Vector<Index<talvo::kr::dl::cnf_grammar::DerivationRule<F, C>>>;
    template<typename C>
    using SubstitutionRules = Vector<Index<talvo::kr::dl::cnf_grammar::SubstitutionRule<F, C>>>;

    Index<talvo::kr::dl::cnf_grammar::Grammar<F>> index;
    /// Kept by the kr library, read by nothing else: the feature grammar this
    /// one was translated from, by its repository's identity and its index.
    std::uint64_t source_repository = 0;
    Index<talvo::kr::dl::grammar::GrammarTag<F>> source_grammar;
    DerivationRules<talvo::kr::dl::ConceptTag> concept_derivation_rules;
    DerivationRules<talvo::kr::dl::RoleTag> role_derivation_rules;
    DerivationRules<talvo::kr::dl::BooleanTag> boolean_derivation_rules;
    DerivationRules<talvo::kr::dl::NumericalTag> numerical_derivation_rules;
    SubstitutionRules<talvo::kr::dl::ConceptTag> concept_substitution_rules;
    SubstitutionRules<talvo::kr::dl::RoleTag> role_substitution_rules;
    SubstitutionRules<talvo::kr::dl::BooleanTag> boolean_substitution_rules;
    SubstitutionRules<talvo::kr::dl::NumericalTag> numerical_substitution_rules;

    auto identifying_members() const noexcept { return members(*this); }
    auto identifying_members() noexcept { return members(*this); }

private:
    template<typename Self>
    static auto members(Self& self) noexcept
    {
        return std::tie(self.source_repository,
                        self.source_grammar,
                        self.concept_derivation_rules,
                        self.role_derivation_rules,
                        self.boolean_derivation_rules,
                        self.numerical_derivation_rules,
                        self.concept_substitution_rules,
                        self.role_substitution_rules,
                        self.boolean_substitution_rules,
                        self.numerical_substitution_rules);
    }
};

}

namespace talvo::kr::dl::cnf_grammar
{

/// What a rule type is: its category and its kind's group of lists in the
/// grammar record (derivation rules first, then substitution rules).
template<typename Rule>
struct RuleTraits;
template<typename F, typename C>
struct RuleTraits<DerivationRule<F, C>>
{
    using category = C;
    static constexpr std::size_t group = 0;
};
template<typename F, typename C>
struct RuleTraits<SubstitutionRule<F, C>>
{
    using category = C;
    static constexpr std::size_t group = 1;
};

/// The list of the rules of type `Rule` of a grammar record (const or not).
template<typename Rule, typename Record>
decltype(auto) rules_of(Record& grammar) noexcept
{
    using Categories = zub::TypeList<ConceptTag, RoleTag, BooleanTag, NumericalTag>;
    constexpr std::size_t kept_members = 2;
    constexpr std::size_t list = RuleTraits<Rule>::group * Categories::size + zub::type_list_position_v<typename RuleTraits<Rule>::category, Categories>;
    return std::get<kept_members + list>(grammar.identifying_members());
}

}
