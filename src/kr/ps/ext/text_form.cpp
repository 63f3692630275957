// The body forms of the module rules, compiled once.
#include "kr/ps/ext/text_form.hpp"

#include "kr/dl/text_form.hpp"
#include "kr/ps/ext/atom_text.hpp"
#include "kr/ps/repository.hpp"
#include "kr/ps/text_form.hpp"

#include <fmt/format.h>

#include <sstream>
#include <string_view>
#include <type_traits>

namespace talvo::kr::ps::ext
{

namespace
{
/// Indentation, "(:<keyword>", a blank and what `write_item` writes of
/// each item, ")\n".
template<typename Items, typename WriteItem>
void write_list_line(std::ostream& out, std::string_view keyword, const Items& items, const WriteItem& write_item)
{
    // Items "a" and "b" under the keyword "arguments" give "(:arguments a b)", and an empty list
    // still gives a line, "(:arguments)". `write_item` is handed only the item, so the callback
    // must capture the same stream.
    write_indentation(out);
    out << "(:" << keyword;
    for (const auto& item : items)
    {
        out << ' ';
        write_item(item);
    }
    out << ")\n";
}

/// The conditions or effects line: their atoms in stored order.
template<typename List>
void write_atoms_line(std::ostream& out, const Repository& repository, std::string_view keyword, const List& list)
{
    write_list_line(out, keyword, list, [&](auto index) { out << ps::text_of(repository, index); });
}

/// The symbol of the concrete feature behind a feature handle, as stored.
template<typename X>
std::string_view symbol_of(const Repository& repository, zub::Index<Feature<ExtFamilyTag, X>> feature)
{
    // Two lookups: the handle leads to its concrete feature, whose record holds the symbol. The
    // view refers to text held by the repository, not to a copy.
    return repository[concrete_feature_of(repository, feature)].symbol.view();
}

template<typename T>
std::string_view name_of(const Repository& repository, zub::Index<T> index)
{
    return repository[index].name.view();
}

// Writes the lines between a body's opening and closing parentheses. Conditions come first for
// every kind; the rest is chosen at compile time, because the record types have different fields.
template<typename K>
void write_body_lines(std::ostream& out, const Repository& repository, const zub::Data<Rule<K>>& record)
{
    write_atoms_line(out, repository, "conditions", record.conditions);
    if constexpr (RegisterRule<Rule<K>>)
    {
        constexpr auto word = category_word_v<typename RuleKindTraits<K>::Category>;
        write_name_line(out, word, symbol_of(repository, record.feature));
        write_indentation(out);
        out << "(:register\n";
        {
            // The inner block ends the indent scope before the closing parenthesis is written, so
            // that it lines up with "(:register".
            IndentScope scope(out);
            // The register belongs to the constructor repository, so its index must not be looked
            // up in the policy repository.
            write_name_line(out, word, (*repository.get_dl_repository())[record.reg].name.view());
        }
        write_indentation(out);
        out << ")\n";
        // Load and choose rules drop the line when there are no effects, whereas sketch and do
        // rules then still print "(:effects)".
        if (!record.effects.empty())
        {
            write_atoms_line(out, repository, "effects", record.effects);
        }
    }
    else if constexpr (std::is_same_v<K, SketchTag>)
    {
        write_atoms_line(out, repository, "effects", record.effects);
    }
    else if constexpr (std::is_same_v<K, DoTag>)
    {
        // The printed order is action, arguments, effects, although the record declares its
        // effects before the action name.
        write_indentation(out);
        out << "(:action " << fmt::format("{}", QuotedName { record.action_name.view() }) << ")\n";
        write_list_line(out, "arguments", record.arguments, [&](auto feature) { write_name_token(out, symbol_of(repository, feature)); });
        write_atoms_line(out, repository, "effects", record.effects);
    }
    else
    {
        // A rule kind without a branch of its own stops compilation here instead of being printed
        // as a call.
        static_assert(std::is_same_v<K, CallTag>);
        write_name_line(out, "callee", name_of(repository, record.callee));
        // An argument may be a feature of any of the four categories; the generic lambda resolves
        // each through `symbol_of`, and only the symbol is printed, not the category.
        write_list_line(out,
                        "arguments",
                        record.arguments,
                        [&](const CallArgument& argument) { argument.apply([&](auto feature) { write_name_token(out, symbol_of(repository, feature)); }); });
    }
}
}

// The text ends at the closing parenthesis without a newline, unlike the lines inside it, so a
// caller that continues must end the line itself.
template<typename K>
void print_rule_body(std::ostream& out, const Repository& repository, zub::Index<Rule<K>> rule)
{
    const auto& record = repository[rule];
    write_indentation(out);
    out << "(:" << RuleKindTraits<K>::keyword << '\n';
    {
        IndentScope scope(out);
        write_body_lines<K>(out, repository, record);
    }
    write_indentation(out);
    out << ')';
}

void print_rule_body(std::ostream& out, const Repository& repository, zub::Index<ps::Rule<ExtFamilyTag>> rule)
{
    // `held` is the index of a rule of one concrete kind, so this call selects the template above
    // and does not recurse.
    repository[rule].variant.apply([&](auto held) { print_rule_body(out, repository, held); });
}

// The body carries neither memory state, so rules that differ only in source or target have equal
// body texts; these two lines tell them apart.
void print_memory_lines(std::ostream& out, const Repository& repository, zub::Index<ps::Rule<ExtFamilyTag>> rule)
{
    repository[rule].variant.apply(
        [&](auto held)
        {
            const auto& record = repository[held];
            write_name_line(out, "source-memory", name_of(repository, record.source));
            write_name_line(out, "target-memory", name_of(repository, record.target));
        });
}

template<typename K>
std::string text_of(const Repository& repository, zub::Index<Rule<K>> rule)
{
    std::ostringstream out;
    print_rule_body(out, repository, rule);
    return std::move(out).str();
}

// The templates are defined in this file alone, so other translation units can link only the kinds
// instantiated below; a new kind needs its own line.
#define TALVO_KR_PS_EXT_RULE_TEXTS(K)                                                                  \
    template void print_rule_body(std::ostream&, const Repository&, zub::Index<Rule<K>>);          \
    template std::string text_of(const Repository&, zub::Index<Rule<K>>);

TALVO_KR_PS_EXT_RULE_TEXTS(LoadTag<kr::dl::ConceptTag>)
TALVO_KR_PS_EXT_RULE_TEXTS(LoadTag<kr::dl::RoleTag>)
TALVO_KR_PS_EXT_RULE_TEXTS(SketchTag)
TALVO_KR_PS_EXT_RULE_TEXTS(DoTag)
TALVO_KR_PS_EXT_RULE_TEXTS(CallTag)
TALVO_KR_PS_EXT_RULE_TEXTS(ChooseTag<kr::dl::ConceptTag>)
TALVO_KR_PS_EXT_RULE_TEXTS(ChooseTag<kr::dl::RoleTag>)

}

namespace talvo::kr::ps
{

// Gives the body of the rule behind the variant, without the variant's symbol or the memory
// states.
std::string text_of(const ext::Repository& repository, zub::Index<Rule<ExtFamilyTag>> rule)
{
    std::ostringstream out;
    ext::print_rule_body(out, repository, rule);
    return std::move(out).str();
}

}
