#pragma once

// The text form of grammars in normal form. A normal-form constructor prints
// as its family's constructor does (keyword, then each argument after one
// blank), except that
// - a child is a non-terminal and prints as its bare name, byte for byte;
// - a concept-or-role argument that holds nothing prints "<invalid>";
// - a category handle that names no kind makes printing throw
//   `std::runtime_error` "variant::apply: no value";
// - an object list is one argument, the quoted names joined by blanks, so an
//   empty one leaves its blank: "(c_one_of )".
// A grammar prints "(\n", one line "    RULE\n" per rule and ")\n": first the
// derivation rules of the concept, role, boolean and numerical categories,
// then the substitution rules in the same category order. A derivation rule
// prints "(NAME (BODY))", BODY being its constructor's kind text without
// parentheses; a substitution rule "(NAME (NAME))". Every look-up of a
// record that its table does not hold throws `std::out_of_range` "Symbol
// index not found in local repository." and no partial text is returned.

#include "foundation/index.hpp"
#include "foundation/type_list.hpp"
#include "kr/dl/category_tags.hpp"
#include "kr/dl/cnf_grammar/repository.hpp"
#include "kr/dl/text_form.hpp"

#include <fmt/format.h>

#include <iterator>
#include <string>

namespace talvo::kr::dl
{

/// The objects of a normal-form constructor: one argument.
template<typename F>
struct FieldText<ObjectList, cnf_grammar::FamilyTag<F>>
{
    static std::string argument(const BasicConstructorRepository<cnf_grammar::FamilyTag<F>>& repository, const ObjectList& objects)
    {
        return joined_object_names(repository, objects);
    }
};

}

namespace talvo::kr::dl::cnf_grammar
{

/// The text of a category handle: "(" + its kind text + ")";
/// `std::runtime_error` "variant::apply: no value" when it names no kind.
template<typename F, typename C>
std::string to_string(const NormalFormView<Constructor<F, C>, F>& view)
{
    std::string text = "(";
    append_kind_text<FamilyTag<F>, C>(text, view.get_repository(), view.get_data().variant);
    text += ')';
    return text;
}

/// "(NAME (BODY))": the non-terminal and the kind text of its constructor.
template<typename F, typename C>
std::string to_string(const NormalFormView<DerivationRule<F, C>, F>& view)
{
    const auto& repository = view.get_repository();
    const auto& rule = view.get_data();
    return fmt::format("({} ({}))", view_of(repository, rule.lhs), kind_text(view_of(repository, rule.rhs)));
}

/// "(NAME (NAME))": the two non-terminals.
template<typename F, typename C>
std::string to_string(const NormalFormView<SubstitutionRule<F, C>, F>& view)
{
    const auto& repository = view.get_repository();
    const auto& rule = view.get_data();
    return fmt::format("({} ({}))", view_of(repository, rule.lhs), view_of(repository, rule.rhs));
}

/// The text of a grammar: "(\n", one line "    RULE\n" per rule of its eight
/// lists, each in stored order, then ")\n".
template<typename F>
std::string to_string(const GrammarView<F>& view)
{
    const auto& repository = view.get_repository();
    const auto& grammar = view.get_data();
    std::string text = "(\n";
    const auto print = [&]<typename Rule>()
    {
        for (const auto rule : rules_of<Rule>(grammar))
        {
            fmt::format_to(std::back_inserter(text), "    {}\n", view_of(repository, rule));
        }
    };
    zub::for_each_type(PerCategory<DerivationRule, F> {}, print);
    zub::for_each_type(PerCategory<SubstitutionRule, F> {}, print);
    text += ")\n";
    return text;
}

}

TALVO_KR_DL_KIND_TEXTS(extern, talvo::kr::dl::cnf_grammar::FamilyTag<talvo::kr::BaseFamilyTag>)
