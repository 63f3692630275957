// A test tool, never installed: makes the Base constructors that Python
// cannot make itself (the kr library is their only source) by reading their
// texts, and shows the parts of them no Python class gives. Repositories
// always come from _vurevoz's factories and domain contexts, and results are
// _vurevoz's own classes; this module links the kr library's reader, never
// its factories and identity counters.
#include "kr/dl/concept_or_role.hpp"
#include "reader/interner.hpp"
#include "module/variant_view_caster.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/string.h>
#include <nanobind/stl/variant.h>

#include <stdexcept>
#include <string>

namespace nb = nanobind;
using namespace talvo::kr;
using namespace talvo::kr::dl;

namespace
{
using Repository = BasicConstructorRepository<BaseFamilyTag>;

template<typename C>
CategoryView<BaseFamilyTag> intern_empty(Repository& repository)
{
    zub::Data<Constructor<BaseFamilyTag, C>> record;
    return view_of(repository, repository.get_or_create(record).first);
}

/// The category record of `category` that holds no kind, interned.
CategoryView<BaseFamilyTag> empty_category(Repository& repository, const std::string& category)
{
    if (category == "concept")
        return intern_empty<ConceptTag>(repository);
    if (category == "role")
        return intern_empty<RoleTag>(repository);
    if (category == "boolean")
        return intern_empty<BooleanTag>(repository);
    if (category == "numerical")
        return intern_empty<NumericalTag>(repository);
    throw std::invalid_argument("unknown category: " + category);
}

/// The concept-or-role argument of the Nonempty or Count kind a category view names.
template<typename C, typename K>
ConceptOrRoleView<BaseFamilyTag> argument_of(const ConstructorView<Constructor<BaseFamilyTag, C>, BaseFamilyTag>& view)
{
    const auto& record = view.get_data();
    if (!record.variant.template holds<zub::Index<K>>())
        throw std::invalid_argument("the constructor has no concept-or-role argument");
    return ConceptOrRoleView<BaseFamilyTag>(view.get_repository(), view.get_repository()[record.variant.template get<zub::Index<K>>()].arg);
}
}

NB_MODULE(_dl_probe, m)
{
    m.def(
        "parse_base",
        [](const std::string& text, Repository& repository) { return parse_constructor(text, repository); },
        nb::arg("text"),
        nb::arg("repository"),
        nb::keep_alive<0, 2>());
    m.def("empty_category", &empty_category, nb::arg("repository"), nb::arg("category"), nb::keep_alive<0, 1>());
    m.def("get_arg", &argument_of<BooleanTag, Boolean<BaseFamilyTag, NonemptyTag>>, nb::arg("constructor"), nb::keep_alive<0, 1>());
    m.def("get_arg", &argument_of<NumericalTag, Numerical<BaseFamilyTag, CountTag>>, nb::arg("constructor"), nb::keep_alive<0, 1>());
}
