// A test tool, never installed: shows the rules of feature grammars and of
// grammars in normal form as _vurevoz's own view classes, which no Python
// method hands out otherwise, and makes the one normal-form record the kr
// library never stores (a category handle that names no kind). Every view it
// returns keeps the object it was read from alive.
#include "kr/dl/cnf_grammar/repository.hpp"
#include "kr/dl/cnf_grammar/text_form.hpp"
#include "kr/dl/grammar/repository.hpp"
#include "kr/dl/grammar/text_form.hpp"
#include "record_count.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/string.h>
#include <nanobind/stl/string_view.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace nb = nanobind;
using namespace talvo::kr;
using namespace talvo::kr::dl;

namespace
{
using B = BaseFamilyTag;
using Categories = zub::TypeList<ConceptTag, RoleTag, BooleanTag, NumericalTag>;

template<typename C>
constexpr std::string_view category_name = "concept";
template<>
constexpr std::string_view category_name<RoleTag> = "role";
template<>
constexpr std::string_view category_name<BooleanTag> = "boolean";
template<>
constexpr std::string_view category_name<NumericalTag> = "numerical";

/// `view` as its _vurevoz class, keeping `owner` alive.
template<typename View>
nb::object tied(View view, nb::handle owner)
{
    nb::object object = nb::cast(std::move(view), nb::rv_policy::move);
    nb::keep_alive_obj(object, owner);
    return object;
}

/// (category, non-terminal, [alternatives]) per rule of a feature grammar, in
/// print order.
nb::list grammar_rules(nb::handle grammar_object)
{
    const auto& grammar = nb::cast<const grammar::GrammarView<B>&>(grammar_object);
    const auto& repository = grammar.get_repository();
    const auto& record = grammar.get_data();
    nb::list rules;
    zub::for_each_type(Categories {},
                       [&]<typename C>()
                       {
                           for (const auto rule_index : grammar::rules_of<C>(record))
                           {
                               const auto& rule = repository[rule_index];
                               nb::list alternatives;
                               for (const auto alternative : rule.alternatives)
                               {
                                   alternatives.append(tied(view_of(repository, alternative), grammar_object));
                               }
                               rules.append(nb::make_tuple(category_name<C>, tied(view_of(repository, rule.non_terminal), grammar_object), alternatives));
                           }
                       });
    return rules;
}

/// ("derivation" or "substitution", category, left non-terminal, right side)
/// per rule of a grammar in normal form, in print order.
nb::list cnf_rules(nb::handle grammar_object)
{
    const auto& grammar = nb::cast<const cnf_grammar::GrammarView<B>&>(grammar_object);
    const auto& repository = grammar.get_repository();
    const auto& record = grammar.get_data();
    nb::list rules;
    const auto add = [&]<typename Rule>(std::string_view shape)
    {
        using C = typename cnf_grammar::RuleTraits<Rule>::category;
        for (const auto rule_index : cnf_grammar::rules_of<Rule>(record))
        {
            const auto& rule = repository[rule_index];
            rules.append(nb::make_tuple(shape,
                                        category_name<C>,
                                        tied(view_of(repository, rule.lhs), grammar_object),
                                        tied(view_of(repository, rule.rhs), grammar_object)));
        }
    };
    zub::for_each_type(PerCategory<cnf_grammar::DerivationRule, B> {}, [&]<typename Rule>() { add.template operator()<Rule>("derivation"); });
    zub::for_each_type(PerCategory<cnf_grammar::SubstitutionRule, B> {}, [&]<typename Rule>() { add.template operator()<Rule>("substitution"); });
    return rules;
}

/// The normal-form category handle of `category` that names no kind, interned
/// into `repository`, as its view.
nb::object empty_cnf_category(nb::handle repository_object, const std::string& category)
{
    auto& repository = nb::cast<cnf_grammar::BasicConstructorRepository<B>&>(repository_object);
    nb::object result;
    zub::for_each_type(Categories {},
                       [&]<typename C>()
                       {
                           if (category == category_name<C>)
                           {
                               zub::Data<cnf_grammar::Constructor<B, C>> record;
                               result = tied(view_of(repository, repository.get_or_create(record).first), repository_object);
                           }
                       });
    if (!result.is_valid())
    {
        throw std::invalid_argument("unknown category: " + category);
    }
    return result;
}
}

NB_MODULE(_grammar_probe, m)
{
    m.def("grammar_rules", &grammar_rules, nb::arg("grammar"));
    m.def("cnf_rules", &cnf_rules, nb::arg("grammar"));
    m.def("empty_cnf_category", &empty_cnf_category, nb::arg("repository"), nb::arg("category"));
    using GrammarRepository = BasicConstructorRepository<grammar::FamilyTag<B>>;
    m.def("record_count", &record_count::record_count<GrammarRepository::Tables, GrammarRepository>, nb::arg("repository"));
}
