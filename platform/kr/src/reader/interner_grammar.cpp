/*
 * Reads the text of a grammar and interns it as one record that holds the derivation rules by
 * category. The text becomes a syntax tree, CategoryInference works out a category for each rule
 * and writes the missing ones into the tree, and intern_rules then walks the tree twice, first as
 * a dry run and then for real. Inference has to come first, because the rule's category picks the
 * template that interns it and the concept-or-role reader relies on the categories written into
 * the tree.
 */
#include "kr/dl/grammar/records.hpp"
#include "reader/grammar_interner.hpp"
#include "reader/grammar_reader.hpp"
#include "reader/interner_definitions.hpp"

#include <boost/unordered/unordered_flat_map.hpp>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace talvo::kr::dl
{

namespace
{
using Family = grammar::FamilyTag<BaseFamilyTag>;
template<typename C>
using Handle = grammar::ConstructorOrNonTerminal<BaseFamilyTag, C>;
// Named apart from the declaration type `Argument` of the Ext family.
using ReadArgument = reader::ast::Argument;

/// The handle of a child or an alternative of category C, interned with the
/// constructor or the non-terminal that it names.
template<typename C>
zub::Index<Handle<C>> intern_handle(ConstructorInterner<Family>& interner, const ReadArgument& argument)
{
    zub::Data<Handle<C>> handle;
    // This comes before the dry-run test so that nested constructors are visited in both passes,
    // not only when storing.
    if (argument.kind == ReadArgument::Kind::Constructor)
    {
        handle.variant = interner.template intern_category<C>(*argument.constructor);
    }
    // From here on the repository is written to, so a dry run stops with a default index. Such an
    // index refers to no stored record and must not be looked up.
    if (interner.is_dry_run())
    {
        return {};
    }
    auto& repository = interner.get_repository();
    if (argument.kind == ReadArgument::Kind::NonTerminal)
    {
        zub::Data<grammar::NonTerminal<BaseFamilyTag, C>> non_terminal;
        non_terminal.name = zub::String(argument.name);
        // The variant ends up with either the constructor's index from above or this
        // non-terminal's index. Only the name is stored, so a non-terminal may be used before the
        // rule that defines it has been interned.
        handle.variant = repository.get_or_create(non_terminal).first;
    }
    return repository.get_or_create(handle).first;
}
}

/// A child of a grammar constructor: a constructor or a non-terminal of C.
template<typename C>
struct FieldSlot<zub::Index<Handle<C>>, Family>
{
    static constexpr reader::Slot slot = reader::child_slot(reader_category_v<C>);
};

template<typename C>
struct FieldReader<zub::Index<Handle<C>>, Family>
{
    static void read(ConstructorInterner<Family>& interner, zub::Index<Handle<C>>& field, const reader::ast::Constructor& node, std::size_t& position)
    {
        // Consumes exactly one argument and steps past it, which leaves the next field's reader at
        // its own argument. The index is not checked here, so the number of arguments must already
        // fit the form.
        field = intern_handle<C>(interner, node.arguments[position++]);
    }
};

/// A concept-or-role child of a grammar constructor; a non-terminal's
/// category was inferred before interning.
template<>
struct FieldReader<ConceptOrRole<Family>, Family>
{
    static void read(ConstructorInterner<Family>& interner, ConceptOrRole<Family>& field, const reader::ast::Constructor& node, std::size_t& position)
    {
        const ReadArgument& child = node.arguments[position++];
        // A constructor knows its own category, while a non-terminal depends on fill_places having
        // set the optional; without that step the dereference would be undefined.
        const auto category = child.kind == ReadArgument::Kind::Constructor ? child.constructor->category : *child.category;
        if (category == reader::Category::Concept)
        {
            field = intern_handle<ConceptTag>(interner, child);
        }
        else
        {
            // For a non-terminal this branch can only mean a role, since fill_places throws on a
            // boolean or numerical one.
            field = intern_handle<RoleTag>(interner, child);
        }
    }
};

namespace grammar
{

namespace
{
/// The categories of a grammar's non-terminals, inferred from where they
/// appear: a constructor alternative fixes its rule's category, a child
/// place fixes the category of the non-terminal in it, and a rule and a
/// non-terminal alternative of it share one category.
class CategoryInference
{
public:
    // Keeps a reference and later writes into the tree, so the grammar must outlive this object
    // and be the same one that is interned afterwards.
    explicit CategoryInference(reader::ast::Grammar& grammar) : m_grammar(grammar) {}

    /// The category of each rule, in rule order; fills in the category of
    /// every non-terminal in a concept-or-role place.
    std::vector<reader::Category> infer()
    {
        // The first pass collects only what constructors settle directly. Alternatives that are
        // bare non-terminals say nothing by themselves and wait for propagate.
        for (auto& rule : m_grammar.rules)
        {
            const reader::TrailGuard guard(m_trail, "rule", rule.non_terminal, rule.location);
            for (const auto& alternative : rule.alternatives)
            {
                if (alternative.kind == ReadArgument::Kind::Constructor)
                {
                    fix(rule.non_terminal, alternative.constructor->category, alternative.location);
                    fix_places(*alternative.constructor);
                }
            }
        }
        // Must run after every fix, since it starts from the categories known by then, and before
        // the loop below, which throws for any name still without one.
        propagate();

        std::vector<reader::Category> categories;
        categories.reserve(m_grammar.rules.size());
        for (auto& rule : m_grammar.rules)
        {
            const reader::TrailGuard guard(m_trail, "rule", rule.non_terminal, rule.location);
            // Throws if nothing settled the rule. With only the rules a: b and b: a, neither name
            // gets a starting category, so propagate has nothing to spread and the first rule is
            // reported.
            categories.push_back(category_of(rule.non_terminal, rule.location));
            for (auto& alternative : rule.alternatives)
            {
                if (alternative.kind == ReadArgument::Kind::Constructor)
                {
                    fill_places(*alternative.constructor);
                }
            }
        }
        return categories;
    }

private:
    void fix(const std::string& non_terminal, reader::Category category, reader::SourceLocation location)
    {
        // emplace leaves an existing entry alone, so the first category found stands, a repeat of
        // it is accepted, and a different one is reported as a conflict with the earlier.
        const auto [known, inserted] = m_categories.emplace(non_terminal, category);
        if (!inserted && known->second != category)
        {
            reader::throw_category_conflict(non_terminal, reader::describe(known->second), reader::describe(category), location, m_trail);
        }
    }

    /// Fixes the non-terminals in the places of one category within `constructor`.
    void fix_places(const reader::ast::Constructor& constructor)
    {
        check_stack_room(constructor);
        const reader::TrailGuard guard(m_trail, "constructor", constructor.keyword, constructor.location);
        for (const auto& argument : constructor.arguments)
        {
            if (argument.kind == ReadArgument::Kind::Constructor)
            {
                fix_places(*argument.constructor);
            }
            else if (argument.kind == ReadArgument::Kind::NonTerminal && argument.category)
            {
                // A place that already carries a category accepts just that one and so decides the
                // non-terminal. A concept-or-role place has none yet; it leaves two choices open
                // and is skipped until fill_places.
                fix(argument.name, *argument.category, argument.location);
            }
        }
    }

    /// Carries categories along the links between each rule and its
    /// non-terminal alternatives, outwards from the non-terminals whose
    /// category is known: each non-terminal is taken up once, when it gets
    /// its category, and follows its own links, so the work is linear in the
    /// number of links. A link whose two ends got different categories
    /// throws, blaming the alternative.
    void propagate()
    {
        struct Link
        {
            const reader::ast::Rule* rule;
            const ReadArgument* alternative;
        };
        // The keys and pointers refer into the grammar's own strings and rules, which stay in
        // place while the links are in use.
        boost::unordered_flat_map<std::string_view, std::vector<Link>> links;
        for (const auto& rule : m_grammar.rules)
        {
            for (const auto& alternative : rule.alternatives)
            {
                if (alternative.kind == ReadArgument::Kind::NonTerminal)
                {
                    // The link is filed under both ends because a category can travel either way.
                    // If a is a concept and there is a rule b: a, taking up a gives b its
                    // category; if b is the known one, taking up b gives it to a.
                    links[rule.non_terminal].push_back({ &rule, &alternative });
                    links[alternative.name].push_back({ &rule, &alternative });
                }
            }
        }

        // Work list of names whose links are still to be followed. The views point at map keys or
        // grammar strings, and both stay valid as m_categories grows, since a std::map does not
        // move its nodes.
        std::vector<std::string_view> known;
        known.reserve(m_categories.size());
        for (const auto& [non_terminal, category] : m_categories)
        {
            known.push_back(non_terminal);
        }
        while (!known.empty())
        {
            const std::string_view non_terminal = known.back();
            known.pop_back();
            const auto found = links.find(non_terminal);
            if (found == links.end())
            {
                continue;
            }
            // The lookup cannot miss: the list starts with the map's own keys, and a name is added
            // later only once its entry has been inserted.
            const reader::Category category = m_categories.find(non_terminal)->second;
            for (const Link& link : found->second)
            {
                // Picks the opposite end of the link. For a rule that lists itself, both ends are
                // the same name, so the entry is found with an equal category and nothing happens.
                const std::string& other = link.rule->non_terminal == non_terminal ? link.alternative->name : link.rule->non_terminal;
                const auto [entry, inserted] = m_categories.try_emplace(other, category);
                if (inserted)
                {
                    // Pushing only on a fresh insertion keeps a name from being taken up twice, so
                    // cycles such as a: b and b: a come to an end.
                    known.push_back(other);
                }
                else if (entry->second != category)
                {
                    const auto& rule = *link.rule;
                    const auto& alternative = *link.alternative;
                    const reader::TrailGuard guard(m_trail, "rule", rule.non_terminal, rule.location);
                    // Either end may be the one being taken up, so both categories are looked up
                    // by name to keep the alternative's first and the rule's second.
                    reader::throw_category_conflict(alternative.name,
                                                    reader::describe(m_categories.find(alternative.name)->second),
                                                    reader::describe(m_categories.find(rule.non_terminal)->second),
                                                    alternative.location,
                                                    m_trail);
                }
            }
        }
    }

    reader::Category category_of(const std::string& non_terminal, reader::SourceLocation location) const
    {
        const auto known = m_categories.find(non_terminal);
        if (known == m_categories.end())
        {
            reader::throw_unknown_category(non_terminal, location, m_trail);
        }
        return known->second;
    }

    /// Gives the non-terminals in concept-or-role places their category.
    void fill_places(reader::ast::Constructor& constructor)
    {
        check_stack_room(constructor);
        const reader::TrailGuard guard(m_trail, "constructor", constructor.keyword, constructor.location);
        for (auto& argument : constructor.arguments)
        {
            if (argument.kind == ReadArgument::Kind::Constructor)
            {
                fill_places(*argument.constructor);
            }
            else if (argument.kind == ReadArgument::Kind::NonTerminal && !argument.category)
            {
                const auto category = category_of(argument.name, argument.location);
                // The non-terminal may have been settled as a boolean or numerical by its own rule
                // or another place, and neither fits here.
                if (category != reader::Category::Concept && category != reader::Category::Role)
                {
                    reader::throw_wrong_category(constructor.keyword, "a concept or a role", reader::describe(category), argument.location, m_trail);
                }
                // Stored in the tree itself, where the ConceptOrRole reader picks it up during
                // interning.
                argument.category = category;
            }
        }
    }

    /// Refuses to walk into `constructor` where the thread's stack has too
    /// little room left for it.
    void check_stack_room(const reader::ast::Constructor& constructor) const
    {
        // Both recursive walks ask this before each level, so deeply nested input ends in an error
        // with a location and trail rather than a stack overflow.
        if (m_stack_room.is_short())
        {
            throw_too_deep_for_stack(constructor.location, m_trail.notes());
        }
    }

    reader::ast::Grammar& m_grammar;
    // The transparent comparator lets propagate search by string_view without building a string.
    std::map<std::string, reader::Category, std::less<>> m_categories;
    reader::Trail m_trail;
    zub::StackRoom m_stack_room;
};

template<typename C>
zub::Index<DerivationRule<BaseFamilyTag, C>> intern_rule(ConstructorInterner<Family>& interner, const reader::ast::Rule& rule)
{
    const reader::TrailGuard guard(interner.get_trail(), "rule", rule.non_terminal, rule.location);
    std::vector<zub::Index<Handle<C>>> alternatives;
    alternatives.reserve(rule.alternatives.size());
    for (const auto& alternative : rule.alternatives)
    {
        // Runs in a dry run too, so that errors inside the alternatives surface there, with this
        // rule on the interner's trail.
        alternatives.push_back(intern_handle<C>(interner, alternative));
    }
    if (interner.is_dry_run())
    {
        return {};
    }
    auto& repository = interner.get_repository();
    zub::Data<NonTerminal<BaseFamilyTag, C>> non_terminal;
    non_terminal.name = zub::String(rule.non_terminal);
    zub::Data<DerivationRule<BaseFamilyTag, C>> record;
    record.non_terminal = repository.get_or_create(non_terminal).first;
    record.alternatives = zub::Vector<zub::Index<Handle<C>>>(alternatives.begin(), alternatives.end());
    return repository.get_or_create(record).first;
}

/// The grammar record of the rules, each interned into its category's list
/// in text order.
zub::Data<GrammarTag<BaseFamilyTag>>
intern_rules(ConstructorInterner<Family>& interner, const reader::ast::Grammar& grammar, const std::vector<reader::Category>& categories)
{
    // One list per category. Each element type occurs once in the tuple, which std::get by type
    // requires.
    std::tuple<std::vector<zub::Index<DerivationRule<BaseFamilyTag, ConceptTag>>>,
               std::vector<zub::Index<DerivationRule<BaseFamilyTag, RoleTag>>>,
               std::vector<zub::Index<DerivationRule<BaseFamilyTag, BooleanTag>>>,
               std::vector<zub::Index<DerivationRule<BaseFamilyTag, NumericalTag>>>>
        rules;
    for (std::size_t i = 0; i < grammar.rules.size(); ++i)
    {
        // Turns the run-time category into the type C. categories must be parallel to
        // grammar.rules, as infer returns it.
        interning::with_category(categories[i],
                      [&]<typename C>()
                      {
                          auto& list = std::get<std::vector<zub::Index<DerivationRule<BaseFamilyTag, C>>>>(rules);
                          list.push_back(intern_rule<C>(interner, grammar.rules[i]));
                      });
    }
    zub::Data<GrammarTag<BaseFamilyTag>> record;
    zub::for_each_type(zub::TypeList<ConceptTag, RoleTag, BooleanTag, NumericalTag> {},
                       [&]<typename C>()
                       {
                           const auto& list = std::get<std::vector<zub::Index<DerivationRule<BaseFamilyTag, C>>>>(rules);
                           // A category without rules gets an empty list. After a dry run the
                           // lists hold default indexes, so that record is only fit to be dropped.
                           rules_of<C>(record) = zub::Vector<zub::Index<DerivationRule<BaseFamilyTag, C>>>(list.begin(), list.end());
                       });
    return record;
}
}

GrammarView<BaseFamilyTag>
intern_grammar(std::string_view description, const qel::formalism::Repository& domain_layer, BasicConstructorRepository<BaseFamilyTag>& repository)
{
    check_formalism_layer(repository, domain_layer);
    reader::ast::Grammar grammar = reader::read_grammar(description, make_keyword_table<Family>());
    const auto categories = CategoryInference(grammar).infer();
    ConstructorInterner<Family> interner(repository, *repository.get_formalism_repository());
    // Goes through all rules once without storing rules, handles or non-terminals, so an error
    // thrown in this pass comes before any of those records exist. The result is discarded.
    interner.dry_run([&] { intern_rules(interner, grammar, categories); });
    auto record = intern_rules(interner, grammar, categories);
    return view_of(repository, repository.get_or_create(record).first);
}

}

}
