// A test tool, never installed: what the kr library's reader knows of the
// text languages, read from its own tables: the constructor forms of each
// description-logic family (made from the family's kind lists, as the
// reader's keyword table is) and the words of condition and effect atoms.
// The documentation's tables of the text languages are checked against it.
#include "kr/dl/constructor_repository.hpp"
#include "reader/family_keywords.hpp"
#include "reader/forms.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/string.h>
#include <nanobind/stl/vector.h>

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace
{
namespace nb = nanobind;
using namespace talvo::kr;
using reader::Slot;

std::string slot_name(Slot slot)
{
    switch (slot)
    {
        case Slot::Concept:
            return "concept";
        case Slot::Role:
            return "role";
        case Slot::Boolean:
            return "boolean";
        case Slot::Numerical:
            return "numerical";
        case Slot::ConceptOrRole:
            return "concept_or_role";
        case Slot::Name:
            return "name";
        case Slot::Names:
            return "names";
        case Slot::Number:
            return "number";
        case Slot::Truth:
            return "truth";
        case Slot::OptionalTruth:
            return "optional_truth";
    }
    throw std::logic_error("unknown slot");
}

/// One form of the family's keyword table per kind, in kind order: a dict
/// with the keyword, the category it makes (as the reader's messages name
/// it: "concept", ...), the argument slots and the kind's bound view class.
/// Each form is also checked to be the one the table finds for its keyword
/// and argument count.
template<typename F>
nb::list forms_of_family()
{
    const reader::KeywordTable table = dl::make_keyword_table<F>();
    nb::list forms;
    zub::for_each_type(zub::concat_t<dl::CategoryKinds<F, dl::ConceptTag>, dl::CategoryKinds<F, dl::RoleTag>, dl::CategoryKinds<F, dl::BooleanTag>,
                                     dl::CategoryKinds<F, dl::NumericalTag>> {},
                       [&]<typename K>()
                       {
                           const reader::Form form = dl::form_of<K>();
                           const reader::Form* found = table.find(form.keyword, form.slots.size());
                           if (found == nullptr || found->slots != form.slots || found->category != form.category)
                               throw std::logic_error("the keyword table does not find the form of " + form.keyword);
                           std::vector<std::string> slots;
                           for (const Slot slot : form.slots)
                               slots.push_back(slot_name(slot));
                           nb::dict entry;
                           entry["keyword"] = form.keyword;
                           entry["category"] = std::string(reader::noun(form.category));
                           entry["slots"] = slots;
                           entry["cls"] = nb::type<dl::ConstructorView<K, F>>();
                           forms.append(entry);
                       });
    return forms;
}

std::vector<std::string> words(std::span<const std::string_view> views) { return { views.begin(), views.end() }; }
}

NB_MODULE(_keyword_probe, m)
{
    m.def(
        "constructor_forms",
        [](const std::string& family)
        {
            if (family == "base")
                return forms_of_family<BaseFamilyTag>();
            if (family == "ext")
                return forms_of_family<ExtFamilyTag>();
            if (family == "uns")
                return forms_of_family<UnsFamilyTag>();
            throw nb::value_error(("unknown family: " + family).c_str());
        },
        nb::arg("family"));
    m.def("condition_words", [] { return words(reader::condition_words()); });
    m.def("effect_words", [] { return words(reader::effect_words()); });
}
