#include "kr/dl/cnf_grammar/translate.hpp"

#include "foundation/type_list.hpp"
#include "kr/dl/cnf_grammar/text_form.hpp"
#include "kr/dl/grammar/text_form.hpp"
#include "kr/errors.hpp"
#include "kr/formalism_layers.hpp"
#include "reader/interner.hpp"

#include <boost/unordered/unordered_flat_set.hpp>
#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace talvo::kr::dl::cnf_grammar
{

namespace
{
using B = BaseFamilyTag;
using SourceFamily = grammar::FamilyTag<B>;
using TargetFamily = FamilyTag<B>;
using SourceRepository = grammar::BasicConstructorRepository<B>;
using TargetRepository = BasicConstructorRepository<B>;
using Categories = zub::TypeList<ConceptTag, RoleTag, BooleanTag, NumericalTag>;
using Rules = zub::concat_t<PerCategory<DerivationRule, B>, PerCategory<SubstitutionRule, B>>;

/// The normal-form kind of a feature-grammar kind: the same kind tag.
template<typename Kind>
using NormalFormKind = KindInFamily<Kind, TargetFamily>;

/// The rules of one list in the order met, each once.
template<typename Rule>
class RuleList
{
public:
    void add(zub::Index<Rule> rule)
    {
        if (m_seen.insert(rule.value).second)
        {
            m_rules.push_back(rule);
        }
    }

    zub::Vector<zub::Index<Rule>> stored() const { return zub::Vector<zub::Index<Rule>>(m_rules.begin(), m_rules.end()); }

private:
    std::vector<zub::Index<Rule>> m_rules;
    boost::unordered_flat_set<std::uint32_t> m_seen;
};

/// A nested constructor of category C waiting for its derivation rule: the
/// non-terminal named after it, and the constructor.
template<typename C>
struct Nested
{
    zub::Index<NonTerminal<B, C>> non_terminal;
    zub::Index<grammar::Constructor<B, C>> constructor;
};

/// The nested constructors of category C met so far, in order, each once.
template<typename C>
struct NestedQueue
{
    std::vector<Nested<C>> entries;
    std::size_t next = 0;
    boost::unordered_flat_set<std::uint32_t> met;
};

/// Rewrites one feature grammar into normal form. A dry run reads every
/// record that the real run reads, and fails where it would, but stores
/// nothing: every index it hands out is 0.
class Translator
{
public:
    Translator(const SourceRepository& source, TargetRepository& target, bool dry_run) : m_source(source), m_target(target), m_dry_run(dry_run) {}

    /// Translates the rules of `grammar`, then derives every nested
    /// constructor met, until none is left; returns the grammar record.
    zub::Data<Grammar<B>> translate(const zub::Data<grammar::GrammarTag<B>>& grammar)
    {
        zub::for_each_type(Categories {},
                           [&]<typename C>()
                           {
                               for (const auto rule_index : grammar::rules_of<C>(grammar))
                               {
                                   const auto& rule = m_source[rule_index];
                                   const auto lhs = non_terminal<C>(m_source[rule.non_terminal].name.view());
                                   for (const auto alternative : rule.alternatives)
                                   {
                                       translate_alternative<C>(lhs, alternative);
                                   }
                               }
                           });
        derive_nested();

        zub::Data<Grammar<B>> record;
        zub::for_each_type(Rules {}, [&]<typename Rule>() { rules_of<Rule>(record) = std::get<RuleList<Rule>>(m_rules).stored(); });
        return record;
    }

private:
    template<typename T>
    zub::Index<T> intern(zub::Data<T>& record)
    {
        return m_dry_run ? zub::Index<T>(0) : m_target.get_or_create(record).first;
    }

    template<typename C>
    zub::Index<NonTerminal<B, C>> non_terminal(std::string_view name)
    {
        zub::Data<NonTerminal<B, C>> record;
        record.name = zub::String(name);
        return intern(record);
    }

    /// A non-terminal alternative gives a substitution rule, a constructor a
    /// derivation rule.
    template<typename C>
    void translate_alternative(zub::Index<NonTerminal<B, C>> lhs, zub::Index<grammar::ConstructorOrNonTerminal<B, C>> alternative)
    {
        m_source[alternative].variant.apply(
            [&](const auto target)
            {
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(target)>, zub::Index<grammar::NonTerminal<B, C>>>)
                {
                    zub::Data<SubstitutionRule<B, C>> rule;
                    rule.lhs = lhs;
                    rule.rhs = non_terminal<C>(m_source[target].name.view());
                    add_rule(rule);
                }
                else
                {
                    derive<C>(lhs, target);
                }
            });
    }

    template<typename C>
    void derive(zub::Index<NonTerminal<B, C>> lhs, zub::Index<grammar::Constructor<B, C>> constructor)
    {
        zub::Data<DerivationRule<B, C>> rule;
        rule.lhs = lhs;
        rule.rhs = category_handle<C>(constructor);
        add_rule(rule);
    }

    template<typename Rule>
    void add_rule(zub::Data<Rule>& rule)
    {
        std::get<RuleList<Rule>>(m_rules).add(intern(rule));
    }

    /// Derives the nested constructors met, category by category, until
    /// deriving them meets no new ones.
    void derive_nested()
    {
        for (bool derived = true; derived;)
        {
            derived = false;
            zub::for_each_type(Categories {},
                               [&]<typename C>()
                               {
                                   auto& queue = std::get<NestedQueue<C>>(m_nested);
                                   while (queue.next < queue.entries.size())
                                   {
                                       const Nested<C> nested = queue.entries[queue.next++];
                                       derive<C>(nested.non_terminal, nested.constructor);
                                       derived = true;
                                   }
                               });
        }
    }

    /// The normal-form category handle of the kind that `constructor` names.
    template<typename C>
    zub::Index<Constructor<B, C>> category_handle(zub::Index<grammar::Constructor<B, C>> constructor)
    {
        zub::Data<Constructor<B, C>> handle;
        m_source[constructor].variant.apply([&](const auto kind_index) { handle.variant = kind(kind_index); });
        return intern(handle);
    }

    /// The normal-form record of a kind record: the same fields, with every
    /// child turned into a non-terminal.
    template<typename K>
    zub::Index<NormalFormKind<K>> kind(zub::Index<K> index)
    {
        const auto& source = m_source[index];
        zub::Data<NormalFormKind<K>> record;
        auto fields = record.identifying_members();
        const auto source_fields = source.identifying_members();
        [&]<std::size_t... I>(std::index_sequence<I...>)
        { ((std::get<I>(fields) = field(std::get<I>(source_fields))), ...); }(std::make_index_sequence<std::tuple_size_v<decltype(fields)>> {});
        return intern(record);
    }

    /// Predicates, objects, counts and truth values stay as they are.
    template<typename Value>
    const Value& field(const Value& value)
    {
        return value;
    }

    /// A non-terminal child names the non-terminal of the same name; a
    /// constructor child the non-terminal named after its text, whose rule
    /// derives it later.
    template<typename C>
    zub::Index<NonTerminal<B, C>> field(const zub::Index<grammar::ConstructorOrNonTerminal<B, C>>& child)
    {
        return m_source[child].variant.apply(
            [&](const auto target)
            {
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(target)>, zub::Index<grammar::NonTerminal<B, C>>>)
                {
                    return non_terminal<C>(m_source[target].name.view());
                }
                else
                {
                    return nested<C>(target);
                }
            });
    }

    ConceptOrRole<TargetFamily> field(const ConceptOrRole<SourceFamily>& child)
    {
        ConceptOrRole<TargetFamily> result;
        if (child.has_value())
        {
            child.apply([&](const auto handle) { result = ConceptOrRole<TargetFamily>(field(handle)); });
        }
        return result;
    }

    template<typename C>
    zub::Index<NonTerminal<B, C>> nested(zub::Index<grammar::Constructor<B, C>> constructor)
    {
        const auto name = fmt::format("{}", view_of(m_source, constructor));
        const auto index = non_terminal<C>(name);
        auto& queue = std::get<NestedQueue<C>>(m_nested);
        if (queue.met.insert(constructor.value).second)
        {
            queue.entries.push_back({ index, constructor });
        }
        return index;
    }

    const SourceRepository& m_source;
    TargetRepository& m_target;
    bool m_dry_run;
    std::tuple<RuleList<DerivationRule<B, ConceptTag>>,
               RuleList<DerivationRule<B, RoleTag>>,
               RuleList<DerivationRule<B, BooleanTag>>,
               RuleList<DerivationRule<B, NumericalTag>>,
               RuleList<SubstitutionRule<B, ConceptTag>>,
               RuleList<SubstitutionRule<B, RoleTag>>,
               RuleList<SubstitutionRule<B, BooleanTag>>,
               RuleList<SubstitutionRule<B, NumericalTag>>>
        m_rules;
    std::tuple<NestedQueue<ConceptTag>, NestedQueue<RoleTag>, NestedQueue<BooleanTag>, NestedQueue<NumericalTag>> m_nested;
};
}

GrammarView<BaseFamilyTag> translate(const grammar::GrammarView<BaseFamilyTag>& grammar, BasicConstructorRepository<BaseFamilyTag>& repository)
{
    const auto& source = grammar.get_repository();
    const auto& source_layer = *source.get_formalism_repository();
    if (!reaches_layer(repository, source_layer))
    {
        if (of_one_reading(source_layer, *repository.get_formalism_repository()))
        {
            throw_feature_grammar_of_another_task();
        }
        throw_made_for_another_domain("normal-form constructor repository", "the feature grammar's");
    }
    const auto& source_grammar = grammar.get_data();
    Translator(source, repository, true).translate(source_grammar);

    auto record = Translator(source, repository, false).translate(source_grammar);
    record.source_repository = source.get_index();
    record.source_grammar = grammar.get_index();
    return view_of(repository, repository.get_or_create(record).first);
}

}
