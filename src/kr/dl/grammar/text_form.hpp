#pragma once

// The text form of feature grammars. A grammar constructor prints as its
// family's constructor does (keyword, then each argument after one blank),
// except that
// - a child prints through its constructor-or-non-terminal handle: a
//   constructor in parentheses, a non-terminal as its bare name, a handle
//   that holds neither as "<invalid>";
// - a category handle that names no kind makes printing throw
//   `std::runtime_error` "variant::apply: no value";
// - an object list is one argument, the quoted names joined by blanks, so an
//   empty one leaves its blank: "(c_one_of )".
// A grammar prints "(\n", one line "    (NAME (ALT or ALT ...))\n" per rule,
// concept rules first, then role, boolean and numerical rules, and ")\n";
// an alternative is a bare non-terminal name or a constructor's kind text
// without its parentheses. Every look-up of a record that its table does not
// hold throws `std::out_of_range` "Symbol index not found in local
// repository." and no partial text is returned.

#include "foundation/index.hpp"
#include "kr/dl/category_tags.hpp"
#include "kr/dl/grammar/repository.hpp"
#include "kr/dl/text_form.hpp"

#include <fmt/format.h>

#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

namespace talvo::kr::dl
{

/// The objects of a grammar constructor: one argument, their quoted names
/// joined by single blanks (empty for an empty list).
template<typename F>
struct FieldText<ObjectList, grammar::FamilyTag<F>>
{
    static std::string argument(const BasicConstructorRepository<grammar::FamilyTag<F>>& repository, const ObjectList& objects)
    {
        return joined_object_names(repository, objects);
    }
};

}

namespace talvo::kr::dl::grammar
{

/// Appends the text of a category handle: "(" + its kind text + ")";
/// `std::runtime_error` "variant::apply: no value" when it names no kind.
/// `room`: that of the walk under way, as in the family-wide text forms.
template<typename F, typename C>
void append_text(std::string& text, const GrammarRecordView<Constructor<F, C>, F>& view, const zub::StackRoom& room = zub::StackRoom())
{
    text += '(';
    append_kind_text<FamilyTag<F>, C>(text, view.get_repository(), view.get_data().variant, room);
    text += ')';
}

/// The text of a category handle, as `append_text` writes it.
template<typename F, typename C>
std::string to_string(const GrammarRecordView<Constructor<F, C>, F>& view)
{
    std::string text;
    append_text(text, view);
    return text;
}

/// Appends the text of a constructor-or-non-terminal handle: "<invalid>"
/// when it holds neither, else the text of the constructor (in parentheses)
/// or of the non-terminal it names.
template<typename F, typename C>
void append_text(std::string& text, const GrammarRecordView<ConstructorOrNonTerminal<F, C>, F>& view, const zub::StackRoom& room = zub::StackRoom())
{
    const auto& variant = view.get_data().variant;
    if (!variant.has_value())
    {
        text += "<invalid>";
        return;
    }
    variant.apply([&](const auto target) { detail::append_child_text(text, view_of(view.get_repository(), target), room); });
}

/// The text of a constructor-or-non-terminal handle, as `append_text` writes it.
template<typename F, typename C>
std::string to_string(const GrammarRecordView<ConstructorOrNonTerminal<F, C>, F>& view)
{
    std::string text;
    append_text(text, view);
    return text;
}

/// The text of a rule's alternative: a non-terminal's name, or the kind text
/// of a constructor without its parentheses. A handle that holds neither
/// throws `std::runtime_error` "variant::apply: no value".
template<typename F, typename C>
std::string print_alternative(const GrammarRecordView<ConstructorOrNonTerminal<F, C>, F>& view)
{
    return view.get_data().variant.apply(
        [&view](const auto target)
        {
            const auto target_view = view_of(view.get_repository(), target);
            if constexpr (std::is_same_v<decltype(target), const zub::Index<Constructor<F, C>>>)
            {
                return kind_text(target_view);
            }
            else
            {
                return to_string(target_view);
            }
        });
}

/// The text of a rule: "(NAME (ALT or ALT ...))", the alternatives in stored
/// order; "(NAME ())" without alternatives.
template<typename F, typename C>
std::string to_string(const GrammarRecordView<DerivationRule<F, C>, F>& view)
{
    const auto& repository = view.get_repository();
    const auto& rule = view.get_data();
    std::vector<std::string> alternatives;
    alternatives.reserve(rule.alternatives.size());
    for (const auto alternative : rule.alternatives)
    {
        alternatives.push_back(print_alternative(view_of(repository, alternative)));
    }
    return fmt::format("({} ({}))", to_string(view_of(repository, rule.non_terminal)), fmt::join(alternatives, " or "));
}

/// The text of a grammar: "(\n", one line "    RULE\n" per rule, concept
/// rules first, then role, boolean and numerical rules, each in stored
/// order, then ")\n".
template<typename F>
std::string to_string(const GrammarView<F>& view)
{
    const auto& repository = view.get_repository();
    const auto& grammar = view.get_data();
    std::string text = "(\n";
    zub::for_each_type(zub::TypeList<ConceptTag, RoleTag, BooleanTag, NumericalTag> {},
                       [&]<typename C>()
                       {
                           for (const auto rule : rules_of<C>(grammar))
                           {
                               fmt::format_to(std::back_inserter(text), "    {}\n", to_string(view_of(repository, rule)));
                           }
                       });
    text += ")\n";
    return text;
}

}

TALVO_KR_DL_KIND_TEXTS(extern, talvo::kr::dl::grammar::FamilyTag<talvo::kr::BaseFamilyTag>)
